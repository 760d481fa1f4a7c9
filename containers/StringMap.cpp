#include "containers/StringMap.h"

#include <charconv>
#include <cstring>
#include <stdexcept>

namespace Qk {

namespace {

constexpr size_t kBlockSize = 64 * 1024;
constexpr size_t kFirstCapacity = 1024;

inline uint64_t Load64(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline uint64_t Mix(uint64_t h) {
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ull;
    h ^= h >> 32;
    return h;
}

}  // namespace

StringMap& StringMap::instance() {
    static StringMap s_instance;
    return s_instance;
}

// Eight bytes at a time, each word folded in with a multiply; the tail is read as one short word.
uint32_t StringMap::Hash(std::string_view value) {
    const char* p = value.data();
    size_t n = value.size();
    uint64_t h = 0x9e3779b97f4a7c15ull ^ (n * 0xff51afd7ed558ccdull);
    for (; n >= 8; n -= 8, p += 8) h = (h ^ Load64(p)) * 0xc4ceb9fe1a85ec53ull + 0x2545f4914f6cdd1dull;
    if (n > 0) {
        uint64_t tail = 0;
        std::memcpy(&tail, p, n);
        h = (h ^ tail) * 0xc4ceb9fe1a85ec53ull;
    }
    return static_cast<uint32_t>(Mix(h));
}

std::string_view StringMap::Store(std::string_view value) {
    const size_t n = value.size();
    if (n > freeSize_) {
        const size_t size = n > kBlockSize / 4 ? n : kBlockSize;  // a long string gets a block of its own
        blocks_.push_back(std::unique_ptr<char[]>(new char[size]));  // not zeroed: every byte is written before use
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

void StringMap::Grow() {
    const size_t capacity = slots_.empty() ? kFirstCapacity : slots_.size() * 2;
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    mask_ = capacity - 1;
    for (const Slot& s : old) {
        if (s.key == 0) continue;
        size_t i = s.hash & mask_;
        while (slots_[i].key != 0) i = (i + 1) & mask_;
        slots_[i] = s;
    }
}

int32_t StringMap::GetKey(std::string_view value) {
    if (value.empty()) return NullOrEmpty;
    // A set of tables loaded again asks for its strings in the order they were first interned:
    // the string after the last one of that sequence is compared first, without hashing and
    // without touching the index (whose slots are spread over megabytes).
    if (next_ < count_ && Text(next_) == value) return static_cast<int32_t>(++next_);
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    const uint32_t hash = Hash(value);
    size_t i = hash & mask_;
    for (;; i = (i + 1) & mask_) {
        const Slot& s = slots_[i];
        if (s.key == 0) break;
        if (s.hash == hash && Text(s.key - 1) == value) {
            // Follow the sequence from here when it ran ahead of the expected string, or when two
            // strings in a row were found one after the other (a later part of the sequence again).
            if (s.key > next_ || s.key == lastFound_ + 1) next_ = s.key;
            lastFound_ = s.key;
            return static_cast<int32_t>(s.key);
        }
    }
    if (count_ >= static_cast<size_t>(INT32_MAX)) throw std::length_error("StringMap: too many strings");
    if ((count_ >> kTextChunkBits) == textChunks_.size())
        textChunks_.push_back(std::unique_ptr<std::string_view[]>(new std::string_view[size_t{1} << kTextChunkBits]));
    textChunks_.back()[count_ & ((size_t{1} << kTextChunkBits) - 1)] = Store(value);
    const auto key = static_cast<uint32_t>(++count_);
    slots_[i] = Slot{hash, key};
    next_ = key;
    return static_cast<int32_t>(key);
}

const std::string& StringMap::GetValue(int32_t key) const {
    static const std::string s_empty;
    if (key <= 0) return s_empty;
    const auto position = static_cast<size_t>(key) - 1;
    if (position >= count_)
        throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the collection.");
    if (values_.size() <= position) values_.resize(position + 1);
    std::string& value = values_[position];
    if (value.empty()) value.assign(Text(position));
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
