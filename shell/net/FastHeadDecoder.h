#pragma once
// Fast path of the head decoder, justified by bench/net BM_FastPaths ("head decode", against the
// library's parse): 4 to 4.7 times as fast, it saves 12-16% of the receive time of a small
// answer (a result code alone, /1; 4% of a login answer's, /0). It is inline in the reading step:
// out of line, with the encoder, it cost 10-14% of a small answer's time in BM_CodecOverhead/1.
//
// It reads the form every encoder writes: the four fields with one-byte tags and varint values of
// at most four bytes (no value that any field type could read differently). Any other form (a
// negative number, a field the head does not know, a foreign wire type, an overlong tag or
// length) is left to the library's parse, so the two agree on every head by construction.
#include <cstdint>

#include "shell/net/HeadCodec.h"

namespace Net {

// Decodes the `size` head bytes into `head` (see DecodeHeadPlain, which it agrees with).
[[nodiscard]] inline bool DecodeHead(const uint8_t* bytes, size_t size, msg::CSHead& head) {
    uint32_t values[5] = {};
    unsigned seen = 0;  // bit n: field n was read
    const uint8_t* p = bytes;
    const uint8_t* end = bytes + size;
    while (p < end) {
        const uint8_t tag = *p++;
        if ((tag & 7) != 0 || tag < (1 << 3) || tag > (4 << 3) || p == end)
            return DecodeHeadPlain(bytes, size, head);
        uint32_t value = *p++;
        if (value >= 0x80) {
            value &= 0x7F;
            for (int shift = 7;; shift += 7) {
                if (p == end || shift == 28) return DecodeHeadPlain(bytes, size, head);
                const uint8_t b = *p++;
                value |= static_cast<uint32_t>(b & 0x7F) << shift;
                if (!(b & 0x80)) break;
            }
        }
        values[tag >> 3] = value;
        seen |= 1u << (tag >> 3);
    }
    if (seen & (1u << 1))
        head.set_msgid(static_cast<msg::CSMsgID>(static_cast<int32_t>(values[1])));
    if (seen & (1u << 2)) head.set_bodylen(static_cast<int32_t>(values[2]));
    if (seen & (1u << 3)) head.set_compress(values[3] != 0);
    if (seen & (1u << 4)) head.set_serverid(static_cast<int32_t>(values[4]));
    return true;
}

}  // namespace Net
