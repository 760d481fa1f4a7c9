#pragma once
// One encoding per message value: the plain serialization writes map entries in the order of the
// map's hash table, which the library seeds differently for each map, so two equal messages with
// two or more map entries may give different bytes. Comparisons of decoded bodies use this form.
#include <string>

#include <google/protobuf/message.h>

namespace Protocol {

// The message's encoding with map entries in key order (unknown fields included, as kept).
[[nodiscard]] std::string CanonicalBytes(const google::protobuf::Message& message);

}  // namespace Protocol
