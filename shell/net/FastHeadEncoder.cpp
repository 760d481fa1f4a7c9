// Fast path of the head encoder, justified by bench/net BM_FastPaths ("head encode", against the
// library's size pass and serializer): 2.3 times as fast, it saves 12% of the time of writing a
// heartbeat request.
//
// The head's four fields written as the library writes them (field order, zeros left out, a
// negative number as ten bytes), without its generic size pass and serializer. A head carries no
// unknown fields (the decoders skip them), so these are all of it.
#include <cstring>

#include "shell/net/HeadCodec.h"

namespace Net {

namespace {

uint8_t* WriteVarint(uint8_t* p, uint64_t v) {
    while (v >= 0x80) {
        *p++ = static_cast<uint8_t>(v | 0x80);
        v >>= 7;
    }
    *p++ = static_cast<uint8_t>(v);
    return p;
}

uint8_t* WriteField(uint8_t* p, uint8_t tag, int64_t value) {
    if (value == 0) return p;
    *p++ = tag;
    return WriteVarint(p, static_cast<uint64_t>(value));
}

}  // namespace

size_t WriteHead(const msg::CSHead& head, size_t bodyLength, uint8_t* out, size_t capacity) {
    // The head must be added to here as well when a field is added to CSHead (a test checks).
    uint8_t fields[kMaxHeadSize];
    uint8_t* p = fields;
    p = WriteField(p, 1 << 3, static_cast<int32_t>(head.msgid()));
    p = WriteField(p, 2 << 3, head.bodylen());
    p = WriteField(p, 3 << 3, head.compress() ? 1 : 0);
    p = WriteField(p, 4 << 3, head.serverid());
    const size_t h = static_cast<size_t>(p - fields);
    if (capacity < HEADER_PAKCET_SIZE + h + bodyLength)
        ThrowPacketTooLong(HEADER_PAKCET_SIZE + h + bodyLength, capacity);
    out[0] = static_cast<uint8_t>(h);
    std::memcpy(out + HEADER_PAKCET_SIZE, fields, h);
    return HEADER_PAKCET_SIZE + h;
}

}  // namespace Net
