// Fast path of the head decoder, justified by bench/net BM_FastPaths ("head decode", against the
// library's parse): 3.7 times as fast, it saves 12% of the receive time of a small answer (a
// result code alone, /1) and 4% of a login answer's (/0).
//
// It reads the form every encoder writes: the four fields with one-byte tags and varint values of
// at most four bytes (no value that any field type could read differently). Any other form (a
// negative number, a field the head does not know, a foreign wire type, an overlong tag or
// length) is left to the library's parse, so the two agree on every head by construction.
#include <cstdint>

#include "shell/net/HeadCodec.h"

namespace Net {

bool DecodeHead(const uint8_t* bytes, size_t size, msg::CSHead& head) {
    uint32_t values[5] = {};
    bool present[5] = {};
    const uint8_t* p = bytes;
    const uint8_t* end = bytes + size;
    while (p < end) {
        const uint8_t tag = *p;
        if ((tag & 7) != 0 || tag < (1 << 3) || tag > (4 << 3) || end - p < 2)
            return DecodeHeadPlain(bytes, size, head);
        ++p;
        uint32_t value = 0;
        int shift = 0;
        for (;; shift += 7) {
            if (p == end || shift == 28) return DecodeHeadPlain(bytes, size, head);
            const uint8_t b = *p++;
            value |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        values[tag >> 3] = value;
        present[tag >> 3] = true;
    }
    if (present[1]) head.set_msgid(static_cast<msg::CSMsgID>(static_cast<int32_t>(values[1])));
    if (present[2]) head.set_bodylen(static_cast<int32_t>(values[2]));
    if (present[3]) head.set_compress(values[3] != 0);
    if (present[4]) head.set_serverid(static_cast<int32_t>(values[4]));
    return true;
}

}  // namespace Net
