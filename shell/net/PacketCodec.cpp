#include "shell/net/PacketCodec.h"

#include <zlib.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/text/CompositeFormat.h"

namespace Net {
namespace {

CodecOptions g_options;  // written at start-up only

CodecOptions& MutableOptions() { return g_options; }

template <typename T>
std::unique_ptr<T> Take(std::mutex& m, std::vector<std::unique_ptr<T>>& pool) {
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
            if (out.size() > cap) break;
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

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

bool ReadVarint(const uint8_t*& p, const uint8_t* end, uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64 && p < end; shift += 7) {
        const uint8_t b = *p++;
        value |= static_cast<uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) return true;
    }
    return false;
}

const FieldDescriptor* FieldByNumber(const Descriptor* d, uint64_t number) {
    // Fields are mostly declared as 1..N in order: try the index first.
    if (number >= 1 && number <= static_cast<uint64_t>(d->field_count())) {
        const FieldDescriptor* f = d->field(static_cast<int>(number - 1));
        if (static_cast<uint64_t>(f->number()) == number) return f;
    }
    return number <= INT32_MAX ? d->FindFieldByNumber(static_cast<int>(number)) : nullptr;
}

// Scans encoded bytes of a message of type `d`: true when a field unknown to the schema appears
// anywhere in it (or the bytes use a form the scan does not follow, which is then treated alike).
bool HasUnknownFields(const Descriptor* d, const uint8_t* p, const uint8_t* end, int depth) {
    if (depth > 100) return true;
    while (p < end) {
        uint64_t tag = 0;
        if (!ReadVarint(p, end, tag)) return true;
        const FieldDescriptor* f = FieldByNumber(d, tag >> 3);
        if (!f) return true;
        uint64_t skip = 0;
        switch (tag & 7) {
            case 0:
                if (!ReadVarint(p, end, skip)) return true;
                continue;
            case 1: skip = 8; break;
            case 5: skip = 4; break;
            case 2:
                if (!ReadVarint(p, end, skip) || skip > static_cast<uint64_t>(end - p)) return true;
                if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE &&
                    HasUnknownFields(f->message_type(), p, p + skip, depth + 1)) {
                    return true;
                }
                break;
            default: return true;  // groups
        }
        if (skip > static_cast<uint64_t>(end - p)) return true;
        p += skip;
    }
    return false;
}

// Merges (the body is new, so clearing it first would be wasted work).
bool MergeFrom(google::protobuf::Message& body, const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(INT32_MAX)) return false;
    google::protobuf::io::CodedInputStream input(data, static_cast<int>(size));
    return body.MergeFromCodedStream(&input) && input.ConsumedEntireMessage();
}

}  // namespace

void DiscardUnknownFields(google::protobuf::Message& message, const uint8_t* encoded, size_t size,
                          const google::protobuf::Descriptor* descriptor) {
    if (!descriptor) descriptor = message.GetDescriptor();
    if (HasUnknownFields(descriptor, encoded, encoded + size, 0)) message.DiscardUnknownFields();
}

std::unique_ptr<CodecContext::Buffer> CodecContext::AllocatePack() {
    if (auto b = Take(packMutex_, packPool_)) return b;
    ++made_;
    return std::make_unique<Buffer>(PacketCodec::PACK_BUFFER_LENGTH);
}
void CodecContext::FreePack(std::unique_ptr<Buffer> buffer) { Give(packMutex_, packPool_, std::move(buffer)); }
std::unique_ptr<CodecContext::Buffer> CodecContext::AllocateUnPack() {
    if (auto b = Take(unpackMutex_, unpackPool_)) return b;
    ++made_;
    return std::make_unique<Buffer>(PacketCodec::UNPACK_BUFFER_LENGTH);
}
void CodecContext::FreeUnPack(std::unique_ptr<Buffer> buffer) { Give(unpackMutex_, unpackPool_, std::move(buffer)); }
std::unique_ptr<CsMsgCryptor> CodecContext::Allocate() {
    if (auto c = Take(cryptorMutex_, cryptorPool_)) return c;
    return std::make_unique<CsMsgCryptor>();
}
void CodecContext::Free(std::unique_ptr<CsMsgCryptor> cryptor) { Give(cryptorMutex_, cryptorPool_, std::move(cryptor)); }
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
size_t CodecContext::madeBuffers() const { return made_; }

const CodecOptions& PacketCodec::options() { return MutableOptions(); }
void PacketCodec::Configure(CodecOptions options) { MutableOptions() = std::move(options); }
CodecContext& PacketCodec::context() {
    static CodecContext ctx;
    return ctx;
}

size_t PacketCodec::Encode(msg::CSHead& head, const google::protobuf::Message& body, uint8_t* out, size_t capacity,
                           const CodecOptions& opts) {
    const size_t plain = body.ByteSizeLong();
    if (plain > PACK_BUFFER_LENGTH) {
        throw std::length_error(Platform::Format("packet body of {0} bytes exceeds the {1}-byte pack buffer", plain,
                                                 PACK_BUFFER_LENGTH));
    }
    head.set_compress(false);
    auto writeHead = [&](size_t bodyLength) {
        head.set_bodylen(static_cast<int32_t>(bodyLength));
        const size_t h = head.ByteSizeLong();
        if (h > 255 || capacity < HEADER_PAKCET_SIZE + h + bodyLength) {
            throw std::length_error(Platform::Format("packet of {0} bytes exceeds the {1}-byte send buffer",
                                                     HEADER_PAKCET_SIZE + h + bodyLength, capacity));
        }
        out[0] = 0;
        head.SerializeWithCachedSizesToArray(out + HEADER_PAKCET_SIZE);
        out[0] = static_cast<uint8_t>(h);
        return HEADER_PAKCET_SIZE + h;
    };

    if (!opts.compress && !opts.encipher) {
        // Plain path: the body is written straight behind the head.
        const size_t at = writeHead(plain);
        body.SerializeWithCachedSizesToArray(out + at);
        return at + plain;
    }

    Lease lease(context());
    lease.pack1 = context().AllocatePack();
    body.SerializeWithCachedSizesToArray(lease.pack1->data());
    const uint8_t* src = lease.pack1->data();
    size_t n = plain;
    if (opts.compress && n >= BODY_COMPRESS_THRESH_SIZE) {
        lease.pack2 = context().AllocatePack();
        uLongf c = static_cast<uLongf>(lease.pack2->size());
        if (compress2(lease.pack2->data(), &c, src, static_cast<uLong>(n), Z_DEFAULT_COMPRESSION) == Z_OK &&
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
    const size_t cipherLength = CsMsgCryptor::CipherLength(n);
    const size_t at = writeHead(cipherLength);
    int written = cryptor.Encrypt(src, n, 0, n, out, capacity, at);
    if (written <= 0 || static_cast<size_t>(written) != cipherLength) {
        throw std::runtime_error("packet body encipherment failed");
    }
    return at + cipherLength;
}

BodyReadResult PacketCodec::DecodeBody(const msg::CSHead& head, const uint8_t* bytes, size_t size,
                                       google::protobuf::Message& body, const CodecOptions& opts,
                                       const google::protobuf::Descriptor* descriptor) {
    if (size == 0) return BodyReadResult::Ok;
    if (!opts.encipher && !head.compress()) {
        // Plain path: parsed straight from the received bytes.
        if (!MergeFrom(body, bytes, size)) return BodyReadResult::Invalid;
        DiscardUnknownFields(body, bytes, size, descriptor);
        return BodyReadResult::Ok;
    }
    const uint8_t* data = bytes;
    size_t m = size;
    Lease lease(context());
    if (opts.encipher) {
        CsMsgCryptor& cryptor = CryptorFor(lease, opts);
        lease.unpack1 = context().AllocateUnPack();
        if (lease.unpack1->size() < size) lease.unpack1->resize(size);
        int plain = cryptor.Decrypt(bytes, size, 0, size, lease.unpack1->data(), lease.unpack1->size(), 0);
        if (plain < 0) return BodyReadResult::Invalid;
        data = lease.unpack1->data();
        m = static_cast<size_t>(plain);
    }
    if (head.compress()) {
        lease.unpack2 = context().AllocateUnPack();
        long inflated = Inflate(data, m, *lease.unpack2, static_cast<size_t>(kMaxBodyLength));
        if (inflated == -2) return BodyReadResult::TooLarge;
        if (inflated < 0) return BodyReadResult::Invalid;
        data = lease.unpack2->data();
        m = static_cast<size_t>(inflated);
    }
    if (!MergeFrom(body, data, m)) return BodyReadResult::Invalid;
    DiscardUnknownFields(body, data, m, descriptor);
    return BodyReadResult::Ok;
}

}  // namespace Net
