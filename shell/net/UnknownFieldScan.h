#pragma once
// Unknown fields of a received body: the schema-driven scan that finds whether the encoded bytes
// hold any, so that the library's reflective discard (slow, allocating) runs only for a body that
// does. The plain path is the library's own `Message::DiscardUnknownFields()` on every body;
// tests and the receive fuzzer compare the two.
#include <cstddef>
#include <cstdint>

#include <google/protobuf/message.h>

namespace Net {

// Drops the unknown fields of a message parsed from `encoded`, at every depth. `descriptor`
// (the message's, optional) spares a look-up per call.
void DiscardUnknownFields(google::protobuf::Message& message, const uint8_t* encoded, size_t size,
                          const google::protobuf::Descriptor* descriptor = nullptr);

// True when the encoded bytes of a message of type `descriptor` hold a field that the parser
// keeps among the unknown fields, at any depth (or a form that the scan does not follow, which
// counts alike).
[[nodiscard]] bool HasUnknownFields(const google::protobuf::Descriptor* descriptor,
                                    const uint8_t* encoded, size_t size);

}  // namespace Net
