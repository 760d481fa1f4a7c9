// Feeds arbitrary bytes to the packet reader of the receive path, cut into arbitrary chunks, and
// checks that the chunking never changes what comes out: the same packets, with the same
// identifiers, bodies and decode results, and the same verdict on a malformed stream; and that a
// body decodes, unknown fields dropped, exactly as the library parses and discards them; and
// that the fast head decoder agrees with the library's parse on every head. Bodies are compared
// in their canonical encoding: the plain one orders map entries differently from map to map.
//
// Input: byte 0 picks the codec path (bit 0: cipher on; a head's Compress flag always inflates),
// byte 1 seeds the chunk sizes, the rest is the stream.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "protocol/CanonicalBytes.h"
#include "shell/net/MsgNode.h"

namespace {

struct Outcome {
    std::vector<std::string> packets;
    bool ok = true;
    std::string error;
    bool operator==(const Outcome& o) const {
        return packets == o.packets && ok == o.ok && error == o.error;
    }
};

std::string Describe(Net::MsgNode& node, Net::BodyReadResult result) {
    std::string s = std::to_string(static_cast<int>(node.msgId())) + "/" +
                    std::to_string(static_cast<int>(result));
    if (result == Net::BodyReadResult::Ok && node.hasRspBody())
        s += "/" + Protocol::CanonicalBytes(node.ReadMessageBody());
    return s;
}

Outcome Run(const uint8_t* data, size_t size, uint8_t seed) {
    Net::MsgNodeReader reader;
    Outcome out;
    size_t at = 0;
    uint32_t state = seed * 2654435761u + 1;
    while (at < size && out.ok) {
        size_t chunk = size - at;
        if (seed != 0) {
            state = state * 1103515245u + 12345u;
            chunk = std::min<size_t>(chunk, 1 + (state >> 16) % 64);
        }
        out.ok = reader.Feed(
            data + at, chunk,
            [&](Net::MsgNode&& node, Net::BodyReadResult r) {
                // A body that fails to decode is handed on empty, never half filled.
                if (r != Net::BodyReadResult::Ok && node.ReadMessageBody().ByteSizeLong() != 0)
                    std::abort();
                out.packets.push_back(Describe(node, r));
            },
            &out.error);
        at += chunk;
        // Nothing is reserved ahead of the bytes that actually arrived.
        if (reader.storedBytes() > at) std::abort();
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    Net::CodecOptions options;
    if (data[0] & 1) {
        options.encipher = true;
        options.key.assign(16, 0x42);
    }
    Net::PacketCodec::Configure(options);
    // The fast head decoder and the library's parse agree on every head: both accept or both
    // refuse, and what they accept reads the same.
    {
        const size_t n = std::min<size_t>(size - 2, 40);
        msg::CSHead fast, plain;
        const bool accepted = Net::DecodeHead(data + 2, n, fast);
        if (accepted != Net::DecodeHeadPlain(data + 2, n, plain)) std::abort();
        if (accepted && fast.SerializeAsString() != plain.SerializeAsString()) std::abort();
    }
    // The body decoder's unknown-field scan never lets one through: the bytes decode, replaced or
    // merged into a new body, to what the library's own parse and reflective discard give.
    {
        msg::CSRspBody reference;
        if (reference.ParseFromArray(data + 2, static_cast<int>(size - 2))) {
            reference.DiscardUnknownFields();
            const std::string want = Protocol::CanonicalBytes(reference);
            for (Net::BodyDecode mode : {Net::BodyDecode::Replace, Net::BodyDecode::Merge}) {
                msg::CSRspBody mine;
                if (Net::PacketCodec::DecodeBody(msg::CSHead(), data + 2, size - 2, mine,
                                                 Net::CodecOptions(), nullptr,
                                                 mode) != Net::BodyReadResult::Ok ||
                    Protocol::CanonicalBytes(mine) != want) {
                    std::abort();
                }
            }
        }
    }
    const uint8_t seed = data[1];
    Outcome whole = Run(data + 2, size - 2, 0);
    Outcome chunked = Run(data + 2, size - 2, seed == 0 ? 1 : seed);
    if (!(whole == chunked)) std::abort();
    return 0;
}
