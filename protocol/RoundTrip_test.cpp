// Every message of the four schemas, with every field set to a value other than its default
// through reflection, encodes, decodes and compares equal; and the entry lists that stand in for
// order-sensitive maps write exactly the bytes of the maps they replace.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/util/message_differencer.h>

#include <memory>
#include <string>
#include <vector>

#include "protocol/Messages.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// Each file is reached through one type it declares, so no file names are needed here. The
// enumeration file declares no messages and adds nothing to the list built below.
std::vector<const FileDescriptor*> SchemaFiles() {
    return {msg::RESULT_descriptor()->file(), msg::Item::descriptor()->file(),
            msg::CSHead::descriptor()->file(), msg::GlobalInfo::descriptor()->file()};
}

// Lists a type before the types nested in it. Map fields count here too, because the descriptor of
// a map carries a generated nested entry type.
void CollectMessages(const Descriptor* type, std::vector<const Descriptor*>& out) {
    out.push_back(type);
    for (int i = 0; i < type->nested_type_count(); ++i) CollectMessages(type->nested_type(i), out);
}

std::vector<const Descriptor*> AllMessages() {
    std::vector<const Descriptor*> all;
    for (const FileDescriptor* file : SchemaFiles()) {
        for (int i = 0; i < file->message_type_count(); ++i)
            CollectMessages(file->message_type(i), all);
    }
    return all;
}

// Fills one value of a field with a non-default value that differs between fields and elements.
void SetValue(Message& m, const FieldDescriptor* f, int seed, int depth);

// Walks the fields by reflection and gives each a seed computed from the seed of the message, the
// field's index and the element's number. With seed 1 the field at index 0 gets 31, and a repeated
// field at index 1 gets 38 and 39. Nested messages repeat the scheme with their own seed, down to
// depth 3, where message fields are left out and other fields are still filled.
void Fill(Message& m, int seed, int depth) {
    const Descriptor* type = m.GetDescriptor();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* f = type->field(i);
        if (f->type() == FieldDescriptor::TYPE_MESSAGE && depth >= 3)
            continue;  // keep the tree bounded
        // Two elements show that order and count survive, and they give a map two entries. Their
        // seeds differ by one, so their keys differ and neither entry replaces the other.
        const int count = f->is_repeated() ? 2 : 1;
        for (int k = 0; k < count; ++k) SetValue(m, f, seed * 31 + i * 7 + k, depth);
    }
}

void SetValue(Message& m, const FieldDescriptor* f, int seed, int depth) {
    const Reflection* r = m.GetReflection();
    const bool rep = f->is_repeated();
    // Seeds are never negative here, so this is at most -1 and cannot be the default 0. A negative
    // int32 is sign-extended to 64 bits on the wire, which takes the ten bytes.
    const int32_t negative = -seed - 1;  // exercises ten-byte varints
    switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            // The two elements of a repeated field have neighbouring seeds, so one is negative and
            // one positive: seeds 38 and 39 give 39 and -40.
            rep ? r->AddInt32(&m, f, seed % 2 ? negative : seed + 1) : r->SetInt32(&m, f, negative);
            break;
        case FieldDescriptor::CPPTYPE_INT64:
            // Bit 40 lies above the 32-bit range, so a value cut to 32 bits would not compare
            // equal.
            rep ? r->AddInt64(&m, f, (int64_t{1} << 40) + seed)
                : r->SetInt64(&m, f, (int64_t{1} << 40) + seed);
            break;
        case FieldDescriptor::CPPTYPE_UINT32:
            // This exceeds the largest int32, so reading it as a signed number would change it.
            rep ? r->AddUInt32(&m, f, 4000000000u) : r->SetUInt32(&m, f, 4000000000u);
            break;
        case FieldDescriptor::CPPTYPE_UINT64:
            rep ? r->AddUInt64(&m, f, 1) : r->SetUInt64(&m, f, 1);
            break;
        case FieldDescriptor::CPPTYPE_FLOAT:
            // Adding a half keeps the value away from 0 for any seed used here.
            rep ? r->AddFloat(&m, f, 0.5f + seed) : r->SetFloat(&m, f, 0.5f + seed);
            break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            rep ? r->AddDouble(&m, f, 0.25 + seed) : r->SetDouble(&m, f, 0.25 + seed);
            break;
        case FieldDescriptor::CPPTYPE_BOOL:
            rep ? r->AddBool(&m, f, true) : r->SetBool(&m, f, true);
            break;
        case FieldDescriptor::CPPTYPE_ENUM: {
            // The last value of the enumeration (never the default), or an undefined number.
            const int number =
                seed % 3 == 0 ? 1000 + seed
                              : f->enum_type()->value(f->enum_type()->value_count() - 1)->number();
            // Proto3 enumerations are open, so an undefined number must survive parsing as well:
            // seed 33 gives 1033, while seed 31 takes the last declared value.
            rep ? r->AddEnumValue(&m, f, number) : r->SetEnumValue(&m, f, number);
            break;
        }
        case FieldDescriptor::CPPTYPE_STRING: {
            std::string text = "s" + std::to_string(seed) + "\xE4\xB8\xAD";  // UTF-8 beyond ASCII
            // A proto3 string must hold valid UTF-8 or parsing fails, so the 0xFF byte goes into
            // bytes fields alone. The length 2 is passed because the literal starts with a zero
            // byte, which would otherwise end it.
            if (f->type() == FieldDescriptor::TYPE_BYTES) text += std::string("\0\xFF", 2);
            rep ? r->AddString(&m, f, text) : r->SetString(&m, f, text);
            break;
        }
        case FieldDescriptor::CPPTYPE_MESSAGE: {
            // Both calls return a message owned by m, so it is filled in place and must not be
            // deleted. For a map the added element is an entry whose key and value are filled like
            // ordinary fields.
            Message* sub = rep ? r->AddMessage(&m, f) : r->MutableMessage(&m, f);
            Fill(*sub, seed, depth + 1);
            break;
        }
    }
}

// Every field of the message (at any depth the filler reached) is present and not default.
void ExpectAllFieldsSet(const Message& m, const std::string& path, int depth) {
    const Reflection* r = m.GetReflection();
    const Descriptor* type = m.GetDescriptor();
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* f = type->field(i);
        // The limit must equal the one in Fill, or fields that were left out on purpose would be
        // reported as missing.
        if (f->type() == FieldDescriptor::TYPE_MESSAGE && depth >= 3) continue;
        if (f->is_repeated()) {
            EXPECT_GT(r->FieldSize(m, f), 0) << path << "." << f->name();
            if (f->type() == FieldDescriptor::TYPE_MESSAGE && r->FieldSize(m, f) > 0) {
                // One element is enough for the descent, since Fill treats both elements alike.
                ExpectAllFieldsSet(r->GetRepeatedMessage(m, f, 0), path + "." + f->name(),
                                   depth + 1);
            }
        } else if (f->type() == FieldDescriptor::TYPE_MESSAGE) {
            EXPECT_TRUE(r->HasField(m, f)) << path << "." << f->name();
            if (r->HasField(m, f))
                ExpectAllFieldsSet(r->GetMessage(m, f), path + "." + f->name(), depth + 1);
        } else {
            // For a plain proto3 field without presence, HasField is true just when the value
            // differs from the default, so this also checks that Fill chose no default.
            EXPECT_TRUE(r->HasField(m, f)) << path << "." << f->name();
        }
    }
}

TEST(RoundTrip, EveryMessageWithEveryFieldSetSurvivesEncoding) {
    const auto messages = AllMessages();
    // common 4, csprotocol 183 with the 13 entry types of its maps and entry lists, res 85.
    EXPECT_EQ(messages.size(), 4u + 183u + 13u + 85u);
    auto* factory = google::protobuf::MessageFactory::generated_factory();
    for (const Descriptor* type : messages) {
        SCOPED_TRACE(type->full_name());
        // The prototype belongs to the factory and must not be changed; New() makes a separate
        // instance that the test owns.
        std::unique_ptr<Message> filled(factory->GetPrototype(type)->New());
        Fill(*filled, 1, 0);
        // Runs before encoding, because a field that Fill missed would be absent on both sides and
        // still compare equal.
        ExpectAllFieldsSet(*filled, type->name(), 0);
        const std::string bytes = filled->SerializeAsString();
        // The size is computed apart from the writing, so this checks that the two agree.
        EXPECT_EQ(bytes.size(), filled->ByteSizeLong());
        if (type->field_count() == 0) {
            EXPECT_TRUE(bytes.empty());
        }

        std::unique_ptr<Message> parsed(filled->New());
        // Stops the test on failure, as comparing a partly parsed message would say nothing more.
        ASSERT_TRUE(parsed->ParseFromString(bytes));
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*filled, *parsed));

        // A copy is equal, and equality sees a change to it.
        std::unique_ptr<Message> copy(filled->New());
        copy->CopyFrom(*filled);
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*filled, *copy));
        if (type->field_count() > 0) {
            // The first field was filled with a value other than its default, so clearing it has
            // to make the messages differ.
            copy->GetReflection()->ClearField(copy.get(), type->field(0));
            EXPECT_FALSE(google::protobuf::util::MessageDifferencer::Equals(*filled, *copy));
        }
    }
}

TEST(RoundTrip, WholeBodiesOfEveryKindSurviveEncoding) {
    msg::CSReqBody req;
    // Dividing 31 by 3 leaves 1, so the root seeds 1, 3 and 5 leave the remainders 1, 0 and 2, and
    // the undefined enum numbers fall on different fields than in the test above.
    Fill(req, 3, 0);
    msg::CSReqBody reqBack;
    ASSERT_TRUE(reqBack.ParseFromString(req.SerializeAsString()));
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(req, reqBack));

    msg::CSRspBody rsp;
    Fill(rsp, 5, 0);
    msg::CSRspBody rspBack;
    ASSERT_TRUE(rspBack.ParseFromString(rsp.SerializeAsString()));
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(rsp, rspBack));
}

// The map declaration that an entry list stands for: the same message with its entry types
// marked as map entries, built in a pool of its own on top of the generated schemas.
struct MapTwin {
    // Names not found in this pool are looked up in the generated one, so the twin can refer to
    // the generated messages without copying them.
    google::protobuf::DescriptorPool pool{google::protobuf::DescriptorPool::generated_pool()};
    // Declared after the pool it points to, so it is destroyed first. Messages made by this
    // factory, and the type below, must not outlive the twin.
    google::protobuf::DynamicMessageFactory factory{&pool};
    const Descriptor* type = nullptr;
};

std::unique_ptr<MapTwin> MakeMapTwin(const Descriptor* listType) {
    auto twin = std::make_unique<MapTwin>();
    google::protobuf::FileDescriptorProto file;
    file.set_name("map_twin_" + listType->name() + ".proto");
    // A package of its own keeps the copied name apart from the generated one: twin.Reconnect
    // beside msg.Reconnect.
    file.set_package("twin");
    file.set_syntax("proto3");
    // Field types that the copy does not bring along, such as the message in an entry's value, are
    // resolved through this import.
    file.add_dependency(listType->file()->name());
    listType->CopyTo(file.add_message_type());
    auto* m = file.mutable_message_type(0);
    // This option is what makes the pool treat the repeated field as a map. It fits here because
    // the nested types are key and value entries.
    for (auto& nested : *m->mutable_nested_type()) nested.mutable_options()->set_map_entry(true);
    for (auto& field : *m->mutable_field()) {
        // The copied fields still name the generated entry types, which are no map entries. The
        // prefix is swapped so that .msg.Reconnect.PlayersEntry becomes
        // .twin.Reconnect.PlayersEntry. A name such as .msg.Grid does not start with the prefix
        // and stays, as does the empty type name of a scalar.
        const std::string own = "." + listType->full_name() + ".";
        if (field.type_name().rfind(own, 0) == 0)
            field.set_type_name(".twin." + listType->name() + "." +
                                field.type_name().substr(own.size()));
    }
    // BuildFile returns null when it rejects the definition, for instance an entry type whose name
    // does not fit its field.
    EXPECT_NE(twin->pool.BuildFile(file), nullptr);
    twin->type = twin->pool.FindMessageTypeByName("twin." + listType->name());
    return twin;
}

TEST(RoundTrip, EntryListsWriteTheBytesOfTheMapsTheyReplace) {
    const Descriptor* listTypes[] = {msg::SCRspGameStart::descriptor(),
                                     msg::Reconnect::descriptor(),
                                     msg::WarZonePowers::descriptor()};
    for (const Descriptor* listType : listTypes) {
        SCOPED_TRACE(listType->full_name());
        auto twin = MakeMapTwin(listType);
        ASSERT_NE(twin->type, nullptr);
        int maps = 0;
        // is_map() counts as 0 or 1. Without this check a twin that stayed a plain list would pass
        // the rest of the test trivially.
        for (int i = 0; i < twin->type->field_count(); ++i) maps += twin->type->field(i)->is_map();
        EXPECT_EQ(maps, 1);

        // Entries with distinct keys: the map form reads and writes the same bytes.
        std::unique_ptr<Message> list(
            google::protobuf::MessageFactory::generated_factory()->GetPrototype(listType)->New());
        // Filled entries carry a key and a value that are not defaults. That matters because a map
        // writes both even when they are defaults, while a plain entry message leaves a default
        // scalar out.
        Fill(*list, 7, 0);
        const std::string bytes = list->SerializeAsString();
        std::unique_ptr<Message> asMap(twin->factory.GetPrototype(twin->type)->New());
        // On the wire a map is a repeated message with the key in field 1 and the value in field
        // 2, which is why the bytes of the list parse as a map.
        ASSERT_TRUE(asMap->ParseFromString(bytes));
        // Entries merged under one key, or a field lost on the way, would make the map form
        // shorter.
        EXPECT_EQ(asMap->ByteSizeLong(), bytes.size());
        std::unique_ptr<Message> back(list->New());
        ASSERT_TRUE(back->ParseFromString(asMap->SerializeAsString()));
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*list, *back));
    }
}

}  // namespace
