#pragma once
// The body codec of a packet, shared by both directions: the Protocol Buffers encoding of the
// body, optionally deflated (zlib, bodies of at least 100 bytes, kept only when 2 bytes shorter)
// and then optionally enciphered (CsMsgCryptor). Both options are off in this client. The large
// scratch buffers and the cryptors come from process-wide pools, each under its own lock held only
// for the take or the return; a packet on the plain path touches no pool at all.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "protocol/Messages.h"
#include "shell/net/CsMsgCryptor.h"
#include "shell/net/HeadCodec.h"
#include "shell/net/PacketReader.h"
#include "shell/net/UnknownFieldScan.h"

namespace Net {

struct CodecOptions {
    bool compress = false;
    bool encipher = false;
    std::vector<uint8_t> key;  // 16 bytes when enciphering; comes from a setting
};

// Pools of the codec: pack buffers, unpack buffers and cryptors, last in first out.
class CodecContext {
  public:
    using Buffer = std::vector<uint8_t>;

    std::unique_ptr<Buffer> AllocatePack();
    void FreePack(std::unique_ptr<Buffer> buffer);
    std::unique_ptr<Buffer> AllocateUnPack();
    void FreeUnPack(std::unique_ptr<Buffer> buffer);
    std::unique_ptr<CsMsgCryptor> Allocate();
    void Free(std::unique_ptr<CsMsgCryptor> cryptor);

    // Pooled (idle) elements and elements ever made, for tests and diagnostics.
    size_t idlePacks() const;
    size_t idleUnpacks() const;
    size_t idleCryptors() const;
    size_t madeBuffers() const;

  private:
    mutable std::mutex packMutex_, unpackMutex_, cryptorMutex_;
    std::vector<std::unique_ptr<Buffer>> packPool_;
    std::vector<std::unique_ptr<Buffer>> unpackPool_;
    std::vector<std::unique_ptr<CsMsgCryptor>> cryptorPool_;
    std::atomic<size_t> made_{0};
};

// What decoding a body does with what the message already holds.
enum class BodyDecode { Replace, Merge };

class PacketCodec {
  public:
    static constexpr size_t BODY_COMPRESS_THRESH_SIZE = 100;
    static constexpr size_t HEADER_PAKCET_SIZE = Net::HEADER_PAKCET_SIZE;
    static constexpr size_t PACK_BUFFER_LENGTH = 16384;
    static constexpr size_t UNPACK_BUFFER_LENGTH = 3145728;

    // The process-wide options; set once at start-up, before any connection exists.
    static const CodecOptions& options() { return options_; }
    static void Configure(CodecOptions options);
    static CodecContext& context();

    // Writes [H][head][body] into `out` and returns its length. Sets the head's Compress and
    // BodyLen. Throws std::length_error when the encoded body exceeds a pack buffer or the packet
    // does not fit `capacity`, std::runtime_error when enciphering fails.
    static size_t Encode(msg::CSHead& head, const google::protobuf::Message& body, uint8_t* out,
                         size_t capacity, const CodecOptions& opts = options());
    // Decodes `size` body bytes per the head into `body`, replacing what it held or merged into it
    // (size 0: nothing to decode, `body` is left as it is). Unknown fields are discarded.
    // `descriptor` (the body's, optional) spares a look-up per packet. On a body known to be
    // empty, Merge gives the same result as Replace, faster.
    static BodyReadResult DecodeBody(const msg::CSHead& head, const uint8_t* bytes, size_t size,
                                     google::protobuf::Message& body,
                                     const CodecOptions& opts = options(),
                                     const google::protobuf::Descriptor* descriptor = nullptr,
                                     BodyDecode mode = BodyDecode::Replace);

  private:
    inline static CodecOptions options_;  // written at start-up only
};

}  // namespace Net
