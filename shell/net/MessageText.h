#pragma once
// Diagnostic text of a wire message with its secrets hidden: string fields whose names speak of
// sessions, tokens, passwords, secrets, signatures or SDK authentication codes read "***", and
// other such fields are left out.
#include <string>

#include <google/protobuf/message.h>

namespace Net {

std::string RedactedText(const google::protobuf::Message& message);

}  // namespace Net
