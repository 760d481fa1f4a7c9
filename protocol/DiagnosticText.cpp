/*
 * Turns a message into JSON text for logs with its credentials masked. DiagnosticText first asks,
 * from the type alone, whether a secret could sit anywhere below the message; if not, it prints
 * the message directly and saves the copy. Otherwise Redact walks a copy, going down only into
 * fields whose type may hold a secret, and RedactValue overwrites the marked values. Both the type
 * walk and the value walk decide through IsSecretField, which reads kSecretFields.
 */
#include "protocol/DiagnosticText.h"

#include <google/protobuf/util/json_util.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace Protocol {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// A row is matched against the type that declares the field, so it applies wherever that message
// is nested. Both names must be spelled as in the schema, the package included.
struct SecretField {
    std::string_view message;  // full name of the message type
    std::string_view field;    // the schema's field name
};

// Fields whose values are credentials. Login.AuthSDKCode carries the channel SDK's session
// token ("session") for the server to verify.
constexpr SecretField kSecretFields[] = {
    {"msg.Login", "AuthSDKCode"},
};

// Declared ahead because this function and FieldMayHoldSecrets call each other.
bool ContainsSecrets(const google::protobuf::Descriptor* type, int depth);

bool FieldMayHoldSecrets(const FieldDescriptor* field, int depth) {
    if (IsSecretField(field)) return true;
    // Map fields pass this test too: to reflection they are lists of entry messages, so the walk
    // also reaches message values inside maps.
    if (field->type() != FieldDescriptor::TYPE_MESSAGE) return false;
    return ContainsSecrets(field->message_type(), depth + 1);
}

// Whether a message of this type can hold a secret anywhere below it. The schemas nest only a
// few levels deep; the depth bound keeps a recursive type from looping.
bool ContainsSecrets(const google::protobuf::Descriptor* type, int depth) {
    if (depth > 16) return false;
    for (int i = 0; i < type->field_count(); ++i) {
        if (FieldMayHoldSecrets(type->field(i), depth)) return true;
    }
    return false;
}

// Masks one value; index picks the element of a list or map and is not used for a singular field.
void RedactValue(Message& owner, const FieldDescriptor* field, int index) {
    const Reflection* r = owner.GetReflection();
    // Must come before the type checks: a map field is also a repeated message field, and the
    // branch below would clear the whole entry, key included. Here {"session": "abc"} becomes
    // {"session": "***"}.
    if (field->is_map()) {
        Message* entry = r->MutableRepeatedMessage(&owner, field, index);
        const FieldDescriptor* value = entry->GetDescriptor()->map_value();
        if (value->type() == FieldDescriptor::TYPE_STRING ||
            value->type() == FieldDescriptor::TYPE_BYTES) {
            entry->GetReflection()->SetString(entry, value, kRedacted);
        } else if (value->type() == FieldDescriptor::TYPE_MESSAGE) {
            entry->GetReflection()->ClearField(entry, value);
        }
        return;
    }
    if (field->type() == FieldDescriptor::TYPE_STRING ||
        field->type() == FieldDescriptor::TYPE_BYTES) {
        if (field->is_repeated()) {
            r->SetRepeatedString(&owner, field, index, kRedacted);
        } else {
            r->SetString(&owner, field, kRedacted);
        }
    } else if (field->type() == FieldDescriptor::TYPE_MESSAGE) {
        if (field->is_repeated()) {
            // Clears the element in place, so the list keeps its length.
            r->MutableRepeatedMessage(&owner, field, index)->Clear();
        } else {
            r->ClearField(&owner, field);
        }
    }
}

void Redact(Message& message) {
    const Reflection* r = message.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    // Lists only fields that are set, so an absent secret does not show up as a masked one.
    r->ListFields(message, &fields);
    for (const FieldDescriptor* field : fields) {
        if (IsSecretField(field)) {
            // Maps count as repeated here, with one index per entry.
            if (field->is_repeated()) {
                for (int i = 0; i < r->FieldSize(message, field); ++i)
                    RedactValue(message, field, i);
            } else {
                RedactValue(message, field, -1);
            }
            continue;
        }
        if (field->type() != FieldDescriptor::TYPE_MESSAGE || !FieldMayHoldSecrets(field, 0))
            continue;
        if (field->is_repeated()) {
            for (int i = 0; i < r->FieldSize(message, field); ++i)
                Redact(*r->MutableRepeatedMessage(&message, field, i));
        } else {
            Redact(*r->MutableMessage(&message, field));
        }
    }
}

}  // namespace

bool IsSecretField(const FieldDescriptor* field) {
    if (!field) return false;
    for (const SecretField& secret : kSecretFields) {
        if (field->containing_type()->full_name() == secret.message &&
            field->name() == secret.field)
            return true;
    }
    return false;
}

std::string DiagnosticText(const Message& message) {
    google::protobuf::util::JsonPrintOptions options;
    // Without this the keys would be the derived JSON names, which drop underscores, and could not
    // be searched for by schema name.
    options.preserve_proto_field_names = true;

    const Message* printed = &message;
    std::unique_ptr<Message> redacted;
    if (ContainsSecrets(message.GetDescriptor(), 0)) {
        // Only the base class is known here; New gives an empty message of the same concrete type
        // to copy into.
        redacted.reset(message.New());
        redacted->CopyFrom(message);
        Redact(*redacted);
        printed = redacted.get();
    }
    std::string text;
    auto status = google::protobuf::util::MessageToJsonString(*printed, &text, options);
    if (!status.ok()) {
        std::string reason(status.message());
        // A double quote in the reason would end the JSON string early, so it becomes a single
        // quote.
        std::replace(reason.begin(), reason.end(), '"', '\'');
        return "{\"error\":\"" + reason + "\"}";
    }
    return text;
}

}  // namespace Protocol
