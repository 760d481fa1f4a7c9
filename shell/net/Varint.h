#pragma once
// Protocol Buffers base-128 varints read straight from received bytes, for the hand-written head
// decoder and the unknown-field scan.
#include <cstdint>

namespace Net {

// Reads a varint at `p`; returns the byte after it, or nullptr when it runs past `end`, is longer
// than ten bytes or overflows 64 bits.
[[gnu::always_inline]] inline const uint8_t* ReadVarint(const uint8_t* p, const uint8_t* end,
                                                        uint64_t& value) {
    if (p < end && *p < 0x80) {  // one byte: every tag and most values and lengths
        value = *p;
        return p + 1;
    }
    if (end - p >= 2 && p[1] < 0x80) {  // two bytes: message identifiers, lengths below 16 KiB
        value = static_cast<uint64_t>(p[0] & 0x7F) | static_cast<uint64_t>(p[1]) << 7;
        return p + 2;
    }
    value = 0;
    for (int shift = 0; shift < 70 && p < end; shift += 7) {
        const uint8_t b = *p++;
        if (shift == 63 && b > 1) return nullptr;
        value |= static_cast<uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) return p;
    }
    return nullptr;
}

}  // namespace Net
