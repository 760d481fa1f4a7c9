/*
 * Turns a protobuf message into packet bytes behind its head and back again, optionally deflating
 * and enciphering the body. Encoding serializes, deflates, then enciphers, and writes the head
 * only once the final body length is known; decoding undoes those steps in reverse. When neither
 * step applies, bytes move directly between message and packet buffer. Otherwise a Lease borrows
 * scratch buffers and a cryptor from the shared CodecContext and gives them back when the call
 * ends, by return or by exception. The options are shared without a lock, so Configure has to run
 * before other threads encode or decode.
 */
#include "shell/net/PacketCodec.h"

#include <zlib.h>

#include <google/protobuf/descriptor.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/text/CompositeFormat.h"

namespace Net {
namespace {

template <typename T>
std::unique_ptr<T> Take(std::mutex& m, std::vector<std::unique_ptr<T>>& pool) {
    // The lock ends with the function, so the item is used without holding it. Null means the pool
    // was empty, and the Allocate methods then build a new item outside the lock.
    std::lock_guard lock(m);
    if (pool.empty()) return nullptr;
    auto item = std::move(pool.back());
    pool.pop_back();
    return item;
}

template <typename T>
void Give(std::mutex& m, std::vector<std::unique_ptr<T>>& pool, std::unique_ptr<T> item) {
    if (!item) return;
    std::lock_guard lock(m);
    pool.push_back(std::move(item));
}

// Returns pooled items on every way out of a codec call.
struct Lease {
    explicit Lease(CodecContext& c) : ctx(c) {}
    CodecContext& ctx;
    std::unique_ptr<CodecContext::Buffer> pack1, pack2, unpack1, unpack2;
    std::unique_ptr<CsMsgCryptor> cryptor;
    ~Lease() {
        if (pack1) ctx.FreePack(std::move(pack1));
        if (pack2) ctx.FreePack(std::move(pack2));
        if (unpack1) ctx.FreeUnPack(std::move(unpack1));
        if (unpack2) ctx.FreeUnPack(std::move(unpack2));
        if (cryptor) ctx.Free(std::move(cryptor));
    }
};

CsMsgCryptor& CryptorFor(Lease& lease, const CodecOptions& opts) {
    lease.cryptor = lease.ctx.Allocate();
    // A pooled cryptor keeps the key it was last given. Comparing first spares setting the same
    // key again, while a changed key still takes effect before use.
    if (lease.cryptor->CryptKey() != opts.key) lease.cryptor->SetCryptKey(opts.key);
    return *lease.cryptor;
}

// Inflates into `out`, growing it up to cap + 1 bytes; returns the length, -1 for a corrupt
// stream, -2 when the inflated body exceeds `cap`.
long Inflate(const uint8_t* in, size_t n, CodecContext::Buffer& out, size_t cap) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return -1;
    zs.next_in = const_cast<Bytef*>(in);
    zs.avail_in = static_cast<uInt>(n);
    size_t total = 0;
    int rc = Z_OK;
    for (;;) {
        if (total == out.size()) {
            // A full buffer already larger than cap means the body is too long. No error code
            // marks this case, which is why total is compared with cap before rc is examined.
            if (out.size() > cap) break;
            // With a 3145728-byte buffer and a cap of 4194304, doubling would give 6291456, so one
            // step grows it to 4194305. The extra byte tells a body of exactly cap bytes from a
            // longer one.
            out.resize(std::min(cap + 1, std::max<size_t>(out.size() * 2, 4096)));
        }
        zs.next_out = out.data() + total;
        zs.avail_out = static_cast<uInt>(out.size() - total);
        rc = inflate(&zs, Z_NO_FLUSH);
        total = out.size() - zs.avail_out;
        if (rc == Z_STREAM_END) break;
        if (rc != Z_OK && rc != Z_BUF_ERROR) break;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && zs.avail_out > 0) break;  // truncated
    }
    inflateEnd(&zs);
    if (total > cap) return -2;
    if (rc != Z_STREAM_END) return -1;
    return static_cast<long>(total);
}

}  // namespace

namespace {

// Parses from the flat bytes (the library's fast path; a CodedInputStream would go through its
// zero-copy stream adapter). Merging leaves out the Clear that parsing starts with, which on a
// message of many message fields costs more than the parse of a small body itself.
bool Parse(google::protobuf::Message& body, const uint8_t* data, size_t size, BodyDecode mode) {
    // ParseFromArray takes an int length, so a larger size is refused before the cast could change
    // it.
    if (size > static_cast<size_t>(INT32_MAX)) return false;
    if (mode == BodyDecode::Merge) {
        return body.ParseFrom<google::protobuf::MessageLite::kMerge>(
            google::protobuf::StringPiece(reinterpret_cast<const char*>(data), size));
    }
    return body.ParseFromArray(data, static_cast<int>(size));
}

}  // namespace

std::unique_ptr<CodecContext::Buffer> CodecContext::AllocatePack() {
    if (auto b = Take(packMutex_, packPool_)) return b;
    ++made_;
    return std::make_unique<Buffer>(PacketCodec::PACK_BUFFER_LENGTH);
}
void CodecContext::FreePack(std::unique_ptr<Buffer> buffer) {
    Give(packMutex_, packPool_, std::move(buffer));
}
std::unique_ptr<CodecContext::Buffer> CodecContext::AllocateUnPack() {
    if (auto b = Take(unpackMutex_, unpackPool_)) return b;
    // Pack and unpack buffers share this counter; cryptors are not counted.
    ++made_;
    return std::make_unique<Buffer>(PacketCodec::UNPACK_BUFFER_LENGTH);
}
void CodecContext::FreeUnPack(std::unique_ptr<Buffer> buffer) {
    Give(unpackMutex_, unpackPool_, std::move(buffer));
}
std::unique_ptr<CsMsgCryptor> CodecContext::Allocate() {
    if (auto c = Take(cryptorMutex_, cryptorPool_)) return c;
    return std::make_unique<CsMsgCryptor>();
}
void CodecContext::Free(std::unique_ptr<CsMsgCryptor> cryptor) {
    Give(cryptorMutex_, cryptorPool_, std::move(cryptor));
}
size_t CodecContext::idlePacks() const {
    std::lock_guard lock(packMutex_);
    return packPool_.size();
}
size_t CodecContext::idleUnpacks() const {
    std::lock_guard lock(unpackMutex_);
    return unpackPool_.size();
}
size_t CodecContext::idleCryptors() const {
    std::lock_guard lock(cryptorMutex_);
    return cryptorPool_.size();
}
size_t CodecContext::madeBuffers() const {
    return made_;
}

void PacketCodec::Configure(CodecOptions options) {
    options_ = std::move(options);
}
CodecContext& PacketCodec::context() {
    static CodecContext ctx;
    return ctx;
}

namespace {

// The compressing or enciphering ways of Encode, apart from the plain one so that the plain one
// stays small (no pooled buffers, no clean-up on the way out).
[[gnu::noinline]] size_t EncodeThroughPool(msg::CSHead& head, const google::protobuf::Message& body,
                                           size_t plain, uint8_t* out, size_t capacity,
                                           const CodecOptions& opts) {
    // The length recorded is that of the bytes actually sent, after deflating or enciphering,
    // because the receiver frames by it. The result is the offset in `out` where the body begins.
    auto writeHead = [&](size_t bodyLength) {
        head.set_bodylen(static_cast<int32_t>(bodyLength));
        return WriteHead(head, bodyLength, out, capacity);
    };
    CodecContext& context = PacketCodec::context();
    Lease lease(context);
    lease.pack1 = context.AllocatePack();
    // Uses the sizes cached by ByteSizeLong in Encode, so the body must not change between the two
    // calls. Encode has also checked that it fits this buffer.
    body.SerializeWithCachedSizesToArray(lease.pack1->data());
    const uint8_t* src = lease.pack1->data();
    size_t n = plain;
    if (opts.compress && n >= PacketCodec::BODY_COMPRESS_THRESH_SIZE) {
        lease.pack2 = context.AllocatePack();
        // Goes in as the room in pack2 and comes back as the deflated length. If the room is too
        // small, compress2 fails and the serialized bytes are sent as they are.
        uLongf c = static_cast<uLongf>(lease.pack2->size());
        // For n = 100, a result of 98 bytes is kept because 99 < 100; one of 99 bytes is not, and
        // the body goes out undeflated.
        if (compress2(lease.pack2->data(), &c, src, static_cast<uLong>(n), Z_DEFAULT_COMPRESSION) ==
                Z_OK &&
            c + 1 < n) {
            src = lease.pack2->data();
            n = c;
            head.set_compress(true);
        }
    }
    if (!opts.encipher) {
        const size_t at = writeHead(n);
        std::memcpy(out + at, src, n);
        return at + n;
    }
    CsMsgCryptor& cryptor = CryptorFor(lease, opts);
    // Computed in advance because the head, which carries this length, precedes the body in `out`.
    const size_t cipherLength = CsMsgCryptor::CipherLength(n);
    const size_t at = writeHead(cipherLength);
    int written = cryptor.Encrypt(src, n, 0, n, out, capacity, at);
    // The head already announces cipherLength, so any other count would make the receiver misplace
    // the next packet.
    if (written <= 0 || static_cast<size_t>(written) != cipherLength) {
        throw std::runtime_error("packet body encipherment failed");
    }
    return at + cipherLength;
}

[[noreturn, gnu::noinline]] void ThrowBodyTooLong(size_t plain) {
    throw std::length_error(
        Platform::Format("packet body of {0} bytes exceeds the {1}-byte pack buffer", plain,
                         PacketCodec::PACK_BUFFER_LENGTH));
}

// The deciphering or inflating ways of DecodeBody (see EncodeThroughPool).
[[gnu::noinline]] BodyReadResult DecodeThroughPool(const msg::CSHead& head, const uint8_t* bytes,
                                                   size_t size, google::protobuf::Message& body,
                                                   const CodecOptions& opts,
                                                   const google::protobuf::Descriptor* descriptor,
                                                   BodyDecode mode) {
    CodecContext& context = PacketCodec::context();
    const uint8_t* data = bytes;
    size_t m = size;
    // `data` may point into the leased buffers, so the lease has to live until parsing and the
    // unknown-field pass are done.
    Lease lease(context);
    // Deciphering follows the local options, whereas inflating follows the flag in the received
    // head, so both ends must agree on enciphering beforehand.
    if (opts.encipher) {
        CsMsgCryptor& cryptor = CryptorFor(lease, opts);
        lease.unpack1 = context.AllocateUnPack();
        // PacketReader lets bodies of up to 4 MiB through, more than the initial 3145728 bytes. A
        // buffer grown here goes back to the pool at its larger size.
        if (lease.unpack1->size() < size) lease.unpack1->resize(size);
        int plain =
            cryptor.Decrypt(bytes, size, 0, size, lease.unpack1->data(), lease.unpack1->size(), 0);
        if (plain < 0) return BodyReadResult::Invalid;
        data = lease.unpack1->data();
        m = static_cast<size_t>(plain);
    }
    if (head.compress()) {
        // A second buffer is needed because the deciphered input may still sit in unpack1 while
        // inflate writes.
        lease.unpack2 = context.AllocateUnPack();
        long inflated = Inflate(data, m, *lease.unpack2, static_cast<size_t>(kMaxBodyLength));
        if (inflated == -2) return BodyReadResult::TooLarge;
        if (inflated < 0) return BodyReadResult::Invalid;
        data = lease.unpack2->data();
        m = static_cast<size_t>(inflated);
    }
    // Parsing can fail after some fields were stored, so the body's content is not to be relied on
    // after Invalid.
    if (!Parse(body, data, m, mode)) return BodyReadResult::Invalid;
    DiscardUnknownFields(body, data, m, descriptor);
    return BodyReadResult::Ok;
}

}  // namespace

size_t PacketCodec::Encode(msg::CSHead& head, const google::protobuf::Message& body, uint8_t* out,
                           size_t capacity, const CodecOptions& opts) {
    const size_t plain = body.ByteSizeLong();
    if (plain > PACK_BUFFER_LENGTH) ThrowBodyTooLong(plain);
    // Clears a flag left from an earlier use of the head; it turns true only if the deflated form
    // is kept.
    head.set_compress(false);
    if (opts.compress || opts.encipher)
        return EncodeThroughPool(head, body, plain, out, capacity, opts);
    // Plain path: the body is written straight behind the head.
    head.set_bodylen(static_cast<int32_t>(plain));
    const size_t at = WriteHead(head, plain, out, capacity);
    body.SerializeWithCachedSizesToArray(out + at);
    return at + plain;
}

BodyReadResult PacketCodec::DecodeBody(const msg::CSHead& head, const uint8_t* bytes, size_t size,
                                       google::protobuf::Message& body, const CodecOptions& opts,
                                       const google::protobuf::Descriptor* descriptor,
                                       BodyDecode mode) {
    // Checked before the options, so an empty body never reaches the cryptor or inflate.
    if (size == 0) return BodyReadResult::Ok;
    if (opts.encipher || head.compress())
        return DecodeThroughPool(head, bytes, size, body, opts, descriptor, mode);
    // Plain path: parsed straight from the received bytes.
    if (!Parse(body, bytes, size, mode)) return BodyReadResult::Invalid;
    DiscardUnknownFields(body, bytes, size, descriptor);
    return BodyReadResult::Ok;
}

}  // namespace Net
