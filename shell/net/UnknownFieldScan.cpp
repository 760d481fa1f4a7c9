// Fast path of the unknown-field scan, justified by bench/net BM_FastPaths ("scan", against the
// library's discard run on every body): 47 times as fast on a login answer, it saves 73% of its
// receive time (87% of a small answer's). Inside it, the table of one-byte tags buys 12-23% of
// the scan's time and the lock-free look-up of recent tables 11-13%; following nested messages by
// calls instead of on a stack of its own is 39-47% slower.
#include "shell/net/UnknownFieldScan.h"

#include <google/protobuf/descriptor.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "shell/net/Varint.h"

namespace Net {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

// Steps over a varint whose value is not needed; nullptr when it runs past `end` or is longer
// than ten bytes. The parse already accepted these bytes, so the value's range needs no check.
inline const uint8_t* SkipVarint(const uint8_t* p, const uint8_t* end) {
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
        // Never destroyed: an I/O thread may still decode a packet while the process exits.
        static ScanTables* tables = new ScanTables();
        return tables->Get(d);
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
bool Scan(const ScanTable& top, const uint8_t* p, const uint8_t* end) {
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

}  // namespace

bool HasUnknownFields(const google::protobuf::Descriptor* descriptor, const uint8_t* encoded,
                      size_t size) {
    return Scan(*ScanTables::For(descriptor), encoded, encoded + size);
}

void DiscardUnknownFields(google::protobuf::Message& message, const uint8_t* encoded, size_t size,
                          const google::protobuf::Descriptor* descriptor) {
    if (!descriptor) descriptor = message.GetDescriptor();
    if (HasUnknownFields(descriptor, encoded, size)) message.DiscardUnknownFields();
}

}  // namespace Net
