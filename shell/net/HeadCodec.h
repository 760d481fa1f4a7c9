#pragma once
// The packet head on the wire: one byte H, then the H bytes of the Protocol Buffers encoding of
// `CSHead`. Each direction has two forms that give the same result: the library's own (the
// plain one, the reference) and a hand-written fast one that the transport uses
// (FastHeadEncoder.cpp, FastHeadDecoder.cpp). Tests and the receive fuzzer hold the two to
// agreement.
#include <cstddef>
#include <cstdint>

#include "protocol/Messages.h"

namespace Net {

// Bytes of the head-length prefix. The misspelling is kept: callers and the codec's constants
// use this name.
inline constexpr size_t HEADER_PAKCET_SIZE = 1;
// The longest head: four fields, each a one-byte tag and a ten-byte varint.
inline constexpr size_t kMaxHeadSize = 4 * (1 + 10);

// Writes H and the head at `out` for a body of `bodyLength` bytes and returns 1 + H. Throws
// std::length_error when the packet does not fit `capacity`.
[[nodiscard]] size_t WriteHead(const msg::CSHead& head, size_t bodyLength, uint8_t* out,
                               size_t capacity);
[[nodiscard]] size_t WriteHeadPlain(const msg::CSHead& head, size_t bodyLength, uint8_t* out,
                                    size_t capacity);

// Decodes the `size` head bytes into `head`, as a merge: fields absent keep their values, fields
// the head does not know are skipped and not kept. False when the bytes are not a valid encoding
// (then `head` holds whatever the library's parse left in it).
[[nodiscard]] bool DecodeHead(const uint8_t* bytes, size_t size, msg::CSHead& head);
[[nodiscard]] bool DecodeHeadPlain(const uint8_t* bytes, size_t size, msg::CSHead& head);

// The failure of both encoders: "packet of <n> bytes exceeds the <capacity>-byte send buffer".
[[noreturn]] void ThrowPacketTooLong(size_t length, size_t capacity);

}  // namespace Net
