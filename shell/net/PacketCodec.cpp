#include "shell/net/PacketCodec.h"

#include <zlib.h>

#include <google/protobuf/descriptor.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "platform/text/CompositeFormat.h"
#include "shell/net/Varint.h"

namespace Net {
namespace {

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

// Steps over a varint whose value is not needed; nullptr when it runs past `end` or is longer
// than ten bytes. With eight bytes at hand the end is found without a loop: the first byte whose
// top bit is clear.
[[gnu::always_inline]] inline const uint8_t* SkipVarint(const uint8_t* p, const uint8_t* end) {
    if (std::endian::native == std::endian::little && end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        const uint64_t stops = ~word & 0x8080808080808080ull;  // little-endian: byte i at bits 8i..
        if (stops) return p + (__builtin_ctzll(stops) >> 3) + 1;
    }
    // Near the end: byte by byte, at most ten. The parse already accepted these bytes, so the
    // value's range needs no check here.
    const uint8_t* limit = end - p > 10 ? p + 10 : end;
    while (p < limit) {
        if (!(*p++ & 0x80)) return p;
    }
    return nullptr;
}

// What the scan needs of one message type, by field number: the wire types the parser accepts
// for the field (any other lands among the unknown fields) and, for message fields, the table
// of the field's type. Built once per type, never freed.
struct ScanTable {
    // What follows a tag: how to step over the value, or that the field is unknown.
    enum Action : uint8_t { kUnknown = 0, kVarint, kFixed64, kFixed32, kBytes, kMessage };
    struct Field {
        uint8_t wireTypes = 0;  // bit w: wire type w is accepted; 0: no such field
        const ScanTable* message = nullptr;
    };
    static constexpr uint64_t kDenseLimit = 4096;
    std::vector<Field> dense;                        // by field number below kDenseLimit
    std::vector<std::pair<uint64_t, Field>> sparse;  // the rest, sorted by number
    // The action of every one-byte tag (field numbers 1 to 15), the common case, read without
    // decoding the tag; and the tables of the message fields among those numbers.
    std::array<Action, 128> byTag{};
    std::array<const ScanTable*, 16> messageByTag{};

    const Field* Find(uint64_t number) const {
        if (number < dense.size()) [[likely]] {
            return dense[number].wireTypes ? &dense[number] : nullptr;
        }
        return FindSparse(number);
    }
    const Field* FindSparse(uint64_t number) const {
        auto it = std::lower_bound(sparse.begin(), sparse.end(), number,
                                   [](const auto& e, uint64_t n) { return e.first < n; });
        return it != sparse.end() && it->first == number ? &it->second : nullptr;
    }
    // The action for a field (nullptr: unknown) met with the given wire type.
    static Action ActionOf(const Field* f, unsigned wire) {
        if (!f || !(f->wireTypes & (1u << wire))) return kUnknown;
        switch (wire) {
            case 0:
                return kVarint;
            case 1:
                return kFixed64;
            case 5:
                return kFixed32;
            default:
                return f->message ? kMessage : kBytes;  // 2, the only other accepted
        }
    }
    // Fills byTag and messageByTag once dense holds every field.
    void IndexOneByteTags() {
        for (unsigned tag = 0; tag < byTag.size(); ++tag) {
            const uint64_t number = tag >> 3;
            const Field* f = number == 0 ? nullptr : Find(number);
            byTag[tag] = ActionOf(f, tag & 7);
            if (f) messageByTag[number] = f->message;
        }
    }
};

uint8_t AcceptedWireTypes(const FieldDescriptor* f) {
    uint8_t natural = 0;
    switch (f->type()) {
        case FieldDescriptor::TYPE_DOUBLE:
        case FieldDescriptor::TYPE_FIXED64:
        case FieldDescriptor::TYPE_SFIXED64:
            natural = 1;
            break;
        case FieldDescriptor::TYPE_FLOAT:
        case FieldDescriptor::TYPE_FIXED32:
        case FieldDescriptor::TYPE_SFIXED32:
            natural = 5;
            break;
        case FieldDescriptor::TYPE_STRING:
        case FieldDescriptor::TYPE_BYTES:
        case FieldDescriptor::TYPE_MESSAGE:
            return 1u << 2;
        case FieldDescriptor::TYPE_GROUP:
            return 0;  // groups are not followed: treated as unknown
        case FieldDescriptor::TYPE_ENUM:
            // A closed enum keeps values it does not know among the unknown fields.
            if (f->enum_type()->file()->syntax() != google::protobuf::FileDescriptor::SYNTAX_PROTO3)
                return 0;
            natural = 0;
            break;
        default:
            natural = 0;
            break;  // the varint kinds
    }
    // Repeated numbers parse both packed and unpacked.
    return static_cast<uint8_t>((1u << natural) | (f->is_repeated() ? 1u << 2 : 0u));
}

class ScanTables {
  public:
    static const ScanTable* For(const Descriptor* d) {
        static ScanTables tables;
        return tables.Get(d);
    }

  private:
    const ScanTable* Get(const Descriptor* d) {
        // Recent types without a lock: entries are published once and never change.
        for (auto& slot : recent_) {
            const Entry* e = slot.load(std::memory_order_acquire);
            if (!e) break;
            if (e->descriptor == d) return e->table;
        }
        std::lock_guard lock(mutex_);
        const ScanTable* table = Build(d);
        for (auto& slot : recent_) {
            const Entry* e = slot.load(std::memory_order_relaxed);
            if (e && e->descriptor == d) break;
            if (!e) {
                entries_.push_back(std::make_unique<Entry>(Entry{d, table}));
                slot.store(entries_.back().get(), std::memory_order_release);
                break;
            }
        }
        return table;
    }

    // Lock held. Tables of types met again (recursion) are reused.
    ScanTable* Build(const Descriptor* d) {
        auto [it, fresh] = built_.try_emplace(d, nullptr);
        if (!fresh) return it->second.get();
        it->second = std::make_unique<ScanTable>();
        ScanTable* table = it->second.get();
        uint64_t denseSize = 0;
        for (int i = 0; i < d->field_count(); ++i) {
            const uint64_t n = static_cast<uint64_t>(d->field(i)->number());
            if (n < ScanTable::kDenseLimit) denseSize = std::max(denseSize, n + 1);
        }
        table->dense.resize(denseSize);
        for (int i = 0; i < d->field_count(); ++i) {
            const FieldDescriptor* f = d->field(i);
            ScanTable::Field field;
            field.wireTypes = AcceptedWireTypes(f);
            if (field.wireTypes == 0) continue;
            if (f->type() == FieldDescriptor::TYPE_MESSAGE)
                field.message = Build(f->message_type());
            const uint64_t n = static_cast<uint64_t>(f->number());
            if (n < ScanTable::kDenseLimit) {
                table->dense[n] = field;
            } else {
                table->sparse.emplace_back(n, field);
            }
        }
        std::sort(table->sparse.begin(), table->sparse.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        table->IndexOneByteTags();  // message tables are referenced by address: complete or not
        return table;
    }

    struct Entry {
        const Descriptor* descriptor;
        const ScanTable* table;
    };
    std::mutex mutex_;
    std::unordered_map<const Descriptor*, std::unique_ptr<ScanTable>> built_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::array<std::atomic<const Entry*>, 8> recent_{};
};

// Scans encoded bytes of a message: true when a field the parser would keep among the unknown
// fields appears anywhere in it (or the bytes use a form the scan does not follow, which is then
// treated alike).
bool HasUnknownFields(const ScanTable& top, const uint8_t* p, const uint8_t* end) {
    // Nested messages are followed without a call: the enclosing levels wait on a stack.
    constexpr int kMaxDepth = 100;
    struct Level {
        const ScanTable* table;
        const uint8_t* end;
    };
    Level outer[kMaxDepth];
    int depth = 0;
    const ScanTable* t = &top;
    for (;;) {
        if (p == end) {  // lengths are checked: a level ends exactly at its end
            if (depth == 0) return false;
            --depth;
            t = outer[depth].table;
            end = outer[depth].end;
            continue;
        }
        ScanTable::Action action;
        const ScanTable* message;
        if (*p < 0x80) [[likely]] {
            action = t->byTag[*p];
            message = t->messageByTag[*p >> 3];
            ++p;
        } else {
            uint64_t tag = 0;
            if (!(p = ReadVarint(p, end, tag))) return true;
            const ScanTable::Field* f = t->Find(tag >> 3);
            action = ScanTable::ActionOf(f, static_cast<unsigned>(tag & 7));
            message = f ? f->message : nullptr;
        }
        // Tested most frequent first; plain branches predict better than a jump table here.
        if (action == ScanTable::kVarint) {
            if (!(p = SkipVarint(p, end))) return true;
            continue;
        }
        uint64_t skip = 0;
        if (action >= ScanTable::kBytes) {
            if (!(p = ReadVarint(p, end, skip)) || skip > static_cast<uint64_t>(end - p))
                return true;
            if (action == ScanTable::kMessage) {
                if (depth == kMaxDepth) return true;
                outer[depth++] = {t, end};
                t = message;
                end = p + skip;
                continue;
            }
        } else if (action == ScanTable::kUnknown) {
            return true;
        } else {
            skip = action == ScanTable::kFixed64 ? 8 : 4;
            if (skip > static_cast<uint64_t>(end - p)) return true;
        }
        p += skip;
    }
}

// The head's four fields as the library encodes them (field order, zeros left out, a negative
// number as ten bytes), without its generic serializer; returns the length. A head carries no
// unknown fields (DecodeHead skips them), so these are all of it.
constexpr size_t kMaxHeadSize = 4 * (1 + 10);
[[gnu::always_inline]] inline uint8_t* WriteVarint(uint8_t* p, uint64_t v) {
    while (v >= 0x80) {
        *p++ = static_cast<uint8_t>(v | 0x80);
        v >>= 7;
    }
    *p++ = static_cast<uint8_t>(v);
    return p;
}
[[gnu::always_inline]] inline size_t WriteHeadFields(const msg::CSHead& head, uint8_t* out) {
    uint8_t* p = out;
    auto field = [&p](uint8_t tag, int64_t value) {
        if (value == 0) return;
        *p++ = tag;
        p = WriteVarint(p, static_cast<uint64_t>(value));
    };
    field(1 << 3, static_cast<int32_t>(head.msgid()));
    field(2 << 3, head.bodylen());
    field(3 << 3, head.compress() ? 1 : 0);
    field(4 << 3, head.serverid());
    return static_cast<size_t>(p - out);
}

// Writes H and the head at `out` for a body of `bodyLength` bytes; returns 1 + H. Throws
// std::length_error when the packet does not fit `capacity`.
[[gnu::noinline]] size_t WriteHeadTight(const msg::CSHead& head, size_t bodyLength, uint8_t* out,
                                        size_t capacity) {
    uint8_t fields[kMaxHeadSize];
    const size_t h = WriteHeadFields(head, fields);
    if (capacity < PacketCodec::HEADER_PAKCET_SIZE + h + bodyLength) {
        throw std::length_error(
            Platform::Format("packet of {0} bytes exceeds the {1}-byte send buffer",
                             PacketCodec::HEADER_PAKCET_SIZE + h + bodyLength, capacity));
    }
    std::memcpy(out + PacketCodec::HEADER_PAKCET_SIZE, fields, h);
    out[0] = static_cast<uint8_t>(h);
    return PacketCodec::HEADER_PAKCET_SIZE + h;
}
[[gnu::always_inline]] inline size_t WriteHead(const msg::CSHead& head, size_t bodyLength,
                                               uint8_t* out, size_t capacity) {
    if (capacity >= PacketCodec::HEADER_PAKCET_SIZE + kMaxHeadSize + bodyLength) [[likely]] {
        const size_t h =
            WriteHeadFields(head, out + PacketCodec::HEADER_PAKCET_SIZE);  // fits, however long
        out[0] = static_cast<uint8_t>(h);
        return PacketCodec::HEADER_PAKCET_SIZE + h;
    }
    return WriteHeadTight(head, bodyLength, out, capacity);
}

// Parses from the flat bytes (the library's fast path; a CodedInputStream would go through its
// zero-copy stream adapter). Merging leaves out the Clear that parsing starts with, which on a
// message of many message fields costs more than the parse of a small body itself.
bool Parse(google::protobuf::Message& body, const uint8_t* data, size_t size, BodyDecode mode) {
    if (size > static_cast<size_t>(INT32_MAX)) return false;
    if (mode == BodyDecode::Merge) {
        return body.ParseFrom<google::protobuf::MessageLite::kMerge>(
            google::protobuf::StringPiece(reinterpret_cast<const char*>(data), size));
    }
    return body.ParseFromArray(data, static_cast<int>(size));
}

}  // namespace

void DiscardUnknownFields(google::protobuf::Message& message, const uint8_t* encoded, size_t size,
                          const google::protobuf::Descriptor* descriptor) {
    if (!descriptor) descriptor = message.GetDescriptor();
    if (HasUnknownFields(*ScanTables::For(descriptor), encoded, encoded + size))
        message.DiscardUnknownFields();
}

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
    auto writeHead = [&](size_t bodyLength) {
        head.set_bodylen(static_cast<int32_t>(bodyLength));
        return WriteHead(head, bodyLength, out, capacity);
    };
    CodecContext& context = PacketCodec::context();
    Lease lease(context);
    lease.pack1 = context.AllocatePack();
    body.SerializeWithCachedSizesToArray(lease.pack1->data());
    const uint8_t* src = lease.pack1->data();
    size_t n = plain;
    if (opts.compress && n >= PacketCodec::BODY_COMPRESS_THRESH_SIZE) {
        lease.pack2 = context.AllocatePack();
        uLongf c = static_cast<uLongf>(lease.pack2->size());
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
    const size_t cipherLength = CsMsgCryptor::CipherLength(n);
    const size_t at = writeHead(cipherLength);
    int written = cryptor.Encrypt(src, n, 0, n, out, capacity, at);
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
    Lease lease(context);
    if (opts.encipher) {
        CsMsgCryptor& cryptor = CryptorFor(lease, opts);
        lease.unpack1 = context.AllocateUnPack();
        if (lease.unpack1->size() < size) lease.unpack1->resize(size);
        int plain =
            cryptor.Decrypt(bytes, size, 0, size, lease.unpack1->data(), lease.unpack1->size(), 0);
        if (plain < 0) return BodyReadResult::Invalid;
        data = lease.unpack1->data();
        m = static_cast<size_t>(plain);
    }
    if (head.compress()) {
        lease.unpack2 = context.AllocateUnPack();
        long inflated = Inflate(data, m, *lease.unpack2, static_cast<size_t>(kMaxBodyLength));
        if (inflated == -2) return BodyReadResult::TooLarge;
        if (inflated < 0) return BodyReadResult::Invalid;
        data = lease.unpack2->data();
        m = static_cast<size_t>(inflated);
    }
    if (!Parse(body, data, m, mode)) return BodyReadResult::Invalid;
    DiscardUnknownFields(body, data, m, descriptor);
    return BodyReadResult::Ok;
}

}  // namespace

size_t PacketCodec::Encode(msg::CSHead& head, const google::protobuf::Message& body, uint8_t* out,
                           size_t capacity, const CodecOptions& opts) {
    const size_t plain = body.ByteSizeLong();
    if (plain > PACK_BUFFER_LENGTH) ThrowBodyTooLong(plain);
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
    if (size == 0) return BodyReadResult::Ok;
    if (opts.encipher || head.compress())
        return DecodeThroughPool(head, bytes, size, body, opts, descriptor, mode);
    // Plain path: parsed straight from the received bytes.
    if (!Parse(body, bytes, size, mode)) return BodyReadResult::Invalid;
    DiscardUnknownFields(body, bytes, size, descriptor);
    return BodyReadResult::Ok;
}

}  // namespace Net
