/*
 * Turns a message into one-line debug text by masking a private copy through reflection and
 * printing that. The walk recurses into nested messages, so secrets below the top level are found
 * too.
 */
#include "shell/net/MessageText.h"

#include <google/protobuf/descriptor.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string_view>
#include <vector>

namespace Net {
namespace {

// Matches parts of the lowercased name, so the words must stay lowercase: "AccessToken" matches
// "token", but "design" also matches "sign".
bool IsSecretName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    static constexpr std::array<std::string_view, 6> kWords{"session", "token", "password", "secret", "sign",
                                                            "authsdkcode"};
    for (auto w : kWords) {
        if (name.find(w) != std::string::npos) return true;
    }
    return false;
}

void Redact(google::protobuf::Message& m) {
    using google::protobuf::FieldDescriptor;
    const auto* reflection = m.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    reflection->ListFields(m, &fields);
    // ListFields gave only the set fields, in a separate vector, so clearing one does not disturb
    // the loop.
    for (const FieldDescriptor* f : fields) {
        if (IsSecretName(f->name())) {
            // Only a singular string or bytes field can hold the mask; a number, list or whole
            // submessage is cleared.
            if (f->cpp_type() == FieldDescriptor::CPPTYPE_STRING && !f->is_repeated()) {
                reflection->SetString(&m, f, "***");
            } else {
                reflection->ClearField(&m, f);
            }
            continue;
        }
        if (f->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) continue;
        if (f->is_repeated()) {
            for (int i = 0; i < reflection->FieldSize(m, f); ++i) Redact(*reflection->MutableRepeatedMessage(&m, f, i));
        } else {
            Redact(*reflection->MutableMessage(&m, f));
        }
    }
}

}  // namespace

std::string RedactedText(const google::protobuf::Message& message) {
    // New() gives the same run-time type, which CopyFrom requires.
    std::unique_ptr<google::protobuf::Message> copy(message.New());
    copy->CopyFrom(message);
    Redact(*copy);
    return copy->ShortDebugString();
}

}  // namespace Net
