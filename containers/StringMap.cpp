#include "containers/StringMap.h"

#include <charconv>
#include <cstring>
#include <stdexcept>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Qk {

namespace {

constexpr size_t kBlockSize = 64 * 1024;
constexpr size_t kFirstCapacity = 1024;

inline uint64_t Load64(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Equal bytes, for the short strings interned here: words compared in place (the last one
// overlapping the one before) instead of a call to memcmp.
inline bool SameText(std::string_view a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            if (Load64(p + i) != Load64(q + i)) return false;
        return Load64(p + n - 8) == Load64(q + n - 8);
    }
    if (n >= 4) {
        uint32_t x0, y0, x1, y1;
        std::memcpy(&x0, p, 4);
        std::memcpy(&y0, q, 4);
        std::memcpy(&x1, p + n - 4, 4);
        std::memcpy(&y1, q + n - 4, 4);
        return x0 == y0 && x1 == y1;
    }
    return n == 0 || (p[0] == q[0] && p[n / 2] == q[n / 2] && p[n - 1] == q[n - 1]);
}

inline uint64_t Mix(uint64_t h) {
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ull;
    h ^= h >> 32;
    return h;
}

}  // namespace

// Two lanes of eight bytes each, every word folded in with a multiply (the lanes do not wait for
// each other); the last bytes are read as words ending at the end of the string, overlapping what
// came before, so that no byte is read one by one. The length seeds the first lane.
uint32_t StringMap::Hash(std::string_view value) {
    constexpr uint64_t kA = 0xc4ceb9fe1a85ec53ull, kB = 0xff51afd7ed558ccdull,
                       kAdd = 0x2545f4914f6cdd1dull;
    const char* p = value.data();
    const size_t n = value.size();
    const char* const end = p + n;
    uint64_t a = 0x9e3779b97f4a7c15ull ^ (n * kB);
    uint64_t b = 0x6a09e667f3bcc909ull;
    if (n >= 8) {
        for (; end - p > 16; p += 16) {
            a = (a ^ Load64(p)) * kA + kAdd;
            b = (b ^ Load64(p + 8)) * kB + kAdd;
        }
        if (end - p > 8) {
            a = (a ^ Load64(p)) * kA + kAdd;
            b = (b ^ Load64(end - 8)) * kB + kAdd;
        } else {
            a = (a ^ Load64(end - 8)) * kA + kAdd;
        }
    } else if (n >= 4) {
        uint32_t low, high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, end - 4, 4);
        a = (a ^ (low | static_cast<uint64_t>(high) << 32)) * kA + kAdd;
    } else if (n > 0) {
        const auto byte = [](char c) {
            return static_cast<uint64_t>(static_cast<unsigned char>(c));
        };
        a = (a ^ (byte(p[0]) | byte(p[n / 2]) << 8 | byte(p[n - 1]) << 16)) * kA + kAdd;
    }
    return static_cast<uint32_t>(Mix(a ^ (b << 29 | b >> 35)));
}

std::string_view StringMap::Store(std::string_view value) {
    const size_t n = value.size();
    if (n > freeSize_) {
        const size_t size =
            n > kBlockSize / 4 ? n : kBlockSize;  // a long string gets a block of its own
        blocks_.push_back(std::unique_ptr<char[]>(
            new char[size]));  // not zeroed: every byte is written before use
        char* block = blocks_.back().get();
        if (size == n) {
            std::memcpy(block, value.data(), n);
            return {block, n};
        }
        free_ = block;
        freeSize_ = size;
    }
    char* at = free_;
    std::memcpy(at, value.data(), n);
    free_ += n;
    freeSize_ -= n;
    return {at, n};
}

namespace {

// Bit i set for every control byte i of the group at `group` that equals `value`.
inline unsigned MatchGroup(const uint8_t* group, uint8_t value) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(group));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(value)))));
#else
    unsigned mask = 0;
    for (unsigned i = 0; i < 16; ++i) mask |= static_cast<unsigned>(group[i] == value) << i;
    return mask;
#endif
}

inline uint8_t Tag(uint32_t hash) {
    return static_cast<uint8_t>(hash & 0x7f);
}

}  // namespace

size_t StringMap::FreeSlot(uint32_t hash) const {
    const size_t groupMask = capacity_ / kGroupSize - 1;
    for (size_t group = (hash >> 7) & groupMask;; group = (group + 1) & groupMask) {
        const unsigned free = MatchGroup(&control_[group * kGroupSize], kFree);
        if (free != 0) return group * kGroupSize + static_cast<size_t>(__builtin_ctz(free));
    }
}

void StringMap::Grow() {
    capacity_ = capacity_ == 0 ? kFirstCapacity : capacity_ * 2;
    control_.reset(new uint8_t[capacity_]);
    std::memset(control_.get(), kFree, capacity_);
    slotKeys_.reset(new uint32_t[capacity_]);  // read only where the control byte says taken
    for (size_t position = 0; position < count_; ++position) {
        const uint32_t hash = TextAt(position).hash;
        const size_t slot = FreeSlot(hash);
        control_[slot] = Tag(hash);
        slotKeys_[slot] = static_cast<uint32_t>(position + 1);
    }
}

int32_t StringMap::GetKey(std::string_view value) {
    if (value.empty()) return NullOrEmpty;
    // A set of tables loaded again asks for its strings in the order they were first interned:
    // the string after the last one of that sequence is compared first, without hashing and
    // without touching the index.
    if (next_ < count_ && SameText(TextAt(next_).view(), value))
        return static_cast<int32_t>(++next_);
    if (value.size() > UINT32_MAX) throw std::length_error("StringMap: string too long");
    if ((count_ + 1) * 8 > capacity_ * 7) Grow();
    const uint32_t hash = Hash(value);
    const uint8_t tag = Tag(hash);
    const size_t groupMask = capacity_ / kGroupSize - 1;
    for (size_t group = (hash >> 7) & groupMask;; group = (group + 1) & groupMask) {
        const uint8_t* control = &control_[group * kGroupSize];
        for (unsigned match = MatchGroup(control, tag); match != 0; match &= match - 1) {
            const uint32_t key =
                slotKeys_[group * kGroupSize + static_cast<size_t>(__builtin_ctz(match))];
            const Text& text = TextAt(key - 1);
            if (text.hash != hash || !SameText(text.view(), value)) continue;
            // Follow the sequence from here when it ran ahead of the expected string, or when two
            // strings in a row were found one after the other (a later part of the sequence again).
            if (key > next_ || key == lastFound_ + 1) next_ = key;
            lastFound_ = key;
            return static_cast<int32_t>(key);
        }
        const unsigned free = MatchGroup(control, kFree);
        if (free == 0) continue;
        // Not interned: it takes the first free slot of this group.
        if (count_ >= static_cast<size_t>(INT32_MAX))
            throw std::length_error("StringMap: too many strings");
        if ((count_ >> kTextChunkBits) == textChunks_.size())
            textChunks_.push_back(std::unique_ptr<Text[]>(new Text[size_t{1} << kTextChunkBits]));
        const std::string_view stored = Store(value);
        textChunks_.back()[count_ & ((size_t{1} << kTextChunkBits) - 1)] =
            Text{stored.data(), static_cast<uint32_t>(stored.size()), hash};
        const auto key = static_cast<uint32_t>(++count_);
        const size_t slot = group * kGroupSize + static_cast<size_t>(__builtin_ctz(free));
        control_[slot] = tag;
        slotKeys_[slot] = key;
        next_ = key;
        return static_cast<int32_t>(key);
    }
}

void StringMap::ThrowUnknownKey() {
    throw std::out_of_range(
        "Index was out of range. Must be non-negative and less than the size of the collection.");
}

const std::string& StringMap::GetValue(int32_t key) const {
    static const std::string s_empty;
    if (key <= 0) return s_empty;
    const auto position = static_cast<size_t>(key) - 1;
    if (position >= count_) ThrowUnknownKey();
    if (values_.size() <= position) values_.resize(position + 1);
    std::string& value = values_[position];
    if (value.empty()) value.assign(TextAt(position).view());
    return value;
}

IntToStringMap& IntToStringMap::instance() {
    static IntToStringMap s_instance;
    return s_instance;
}

const std::string& IntToStringMap::GetCacheString(int32_t key) {
    auto it = intCache_.find(key);
    if (it != intCache_.end()) return it->second;
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, key);
    return intCache_.emplace(key, std::string(buf, r.ptr)).first->second;
}

}  // namespace Qk
