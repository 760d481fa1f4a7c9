#pragma once
// Fast path of the head encoder, justified by bench/net BM_FastPaths ("head encode", against the
// library's size pass and serializer): 5.3 to 5.7 times as fast, it saves 18-20% of the time of
// writing a heartbeat request.
//
// The head's four fields written in place as the library writes them (field order, zeros left
// out, a negative number as ten bytes), without its generic size pass and serializer. A head
// carries no unknown fields (the decoders skip them), so these are all of it. A buffer too short
// for the longest head is left to the plain path, which checks the exact length.
#include <cstdint>

#include "shell/net/HeadCodec.h"

namespace Net {

namespace FastHead {
inline uint8_t* WriteField(uint8_t* p, uint8_t tag, int64_t value) {
    if (value == 0) return p;
    *p++ = tag;
    auto v = static_cast<uint64_t>(value);
    while (v >= 0x80) {
        *p++ = static_cast<uint8_t>(v | 0x80);
        v >>= 7;
    }
    *p++ = static_cast<uint8_t>(v);
    return p;
}
}  // namespace FastHead

// Writes H and the head at `out` (see WriteHeadPlain, which it agrees with).
[[nodiscard]] inline size_t WriteHead(const msg::CSHead& head, size_t bodyLength, uint8_t* out,
                                      size_t capacity) {
    if (capacity < HEADER_PAKCET_SIZE + kMaxHeadSize + bodyLength)
        return WriteHeadPlain(head, bodyLength, out, capacity);
    // Any field added to CSHead must be added here as well (a test checks).
    uint8_t* p = out + HEADER_PAKCET_SIZE;
    p = FastHead::WriteField(p, 1 << 3, static_cast<int32_t>(head.msgid()));
    p = FastHead::WriteField(p, 2 << 3, head.bodylen());
    p = FastHead::WriteField(p, 3 << 3, head.compress() ? 1 : 0);
    p = FastHead::WriteField(p, 4 << 3, head.serverid());
    out[0] = static_cast<uint8_t>(p - out - HEADER_PAKCET_SIZE);
    return static_cast<size_t>(p - out);
}

}  // namespace Net
