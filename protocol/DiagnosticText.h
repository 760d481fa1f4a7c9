#pragma once

#include <string>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

namespace Protocol {

// The diagnostic text of a message: its proto3 JSON form with the schema's field names as keys
// and every field at its default left out. Secrets (the channel's login session in
// Login.AuthSDKCode, and any other field marked secret below) are replaced by kRedacted, in
// nested messages, lists and maps alike; the message itself is not changed.
std::string DiagnosticText(const google::protobuf::Message& message);

// The text that stands in for a secret value.
inline constexpr const char* kRedacted = "***";

// Whether the value of this field is a secret that never appears in a log. For a map field the
// values are secret (the keys name what they are).
bool IsSecretField(const google::protobuf::FieldDescriptor* field);

}  // namespace Protocol
