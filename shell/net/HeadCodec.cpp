/*
 * Holds the library-based head encoder and decoder, plus the error thrown when a packet does not
 * fit.
 */
#include "shell/net/HeadCodec.h"

#include <climits>
#include <stdexcept>

#include "platform/text/CompositeFormat.h"

namespace Net {

void ThrowPacketTooLong(size_t length, size_t capacity) {
    throw std::length_error(
        Platform::Format("packet of {0} bytes exceeds the {1}-byte send buffer", length, capacity));
}

size_t WriteHeadPlain(const msg::CSHead& head, size_t bodyLength, uint8_t* out, size_t capacity) {
    const size_t h = head.ByteSizeLong();
    // Checked before the first write, so a throw leaves the buffer untouched.
    if (capacity < HEADER_PAKCET_SIZE + h + bodyLength)
        ThrowPacketTooLong(HEADER_PAKCET_SIZE + h + bodyLength, capacity);
    out[0] = static_cast<uint8_t>(h);
    // Relies on the sizes cached by ByteSizeLong above; the head must not change in between.
    head.SerializeWithCachedSizesToArray(out + HEADER_PAKCET_SIZE);
    return HEADER_PAKCET_SIZE + h;
}

bool DecodeHeadPlain(const uint8_t* bytes, size_t size, msg::CSHead& head) {
    if (size > static_cast<size_t>(INT_MAX)) return false;
    const bool ok = head.ParseFrom<google::protobuf::MessageLite::kMerge>(
        google::protobuf::StringPiece(reinterpret_cast<const char*>(bytes), size));
    const google::protobuf::Reflection* reflection = head.GetReflection();
    // Cleared even after a failed parse, so WriteHeadPlain cannot send unknown fields on.
    if (!reflection->GetUnknownFields(head).empty())
        reflection->MutableUnknownFields(&head)->Clear();
    return ok;
}

}  // namespace Net
