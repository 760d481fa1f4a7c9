#include "containers/StringMap.h"

#include <charconv>
#include <cstring>
#include <stdexcept>

namespace Qk {

namespace {

constexpr size_t kBlockSize = 64 * 1024;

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

int32_t StringMap::GetKey(std::string_view value) {
    if (value.empty()) return NullOrEmpty;
    // A set of tables loaded again asks for its strings in the order they were first interned:
    // the string after the last one of that sequence is compared first, without hashing and
    // without touching the index.
    if (next_ < count_ && TextAt(next_).view() == value) return static_cast<int32_t>(++next_);
    if (value.size() > UINT32_MAX) throw std::length_error("StringMap: string too long");
    const auto textOf = [this](uint32_t key) -> const Text& { return TextAt(key - 1); };
    index_.Prepare(count_, textOf);
    const uint32_t hash = Hash(value);
    const StringSlot found = index_.Find(value, hash, textOf);
    if (found.key != 0) {
        const uint32_t key = found.key;
        // Follow the sequence from here when it ran ahead of the expected string, or when two
        // strings in a row were found one after the other (a later part of the sequence again).
        if (key > next_ || key == lastFound_ + 1) next_ = key;
        lastFound_ = key;
        return static_cast<int32_t>(key);
    }
    // Not interned: stored first, then indexed, so that the index never holds a key without text.
    if (count_ >= static_cast<size_t>(INT32_MAX))
        throw std::length_error("StringMap: too many strings");
    if ((count_ >> kTextChunkBits) == textChunks_.size())
        textChunks_.push_back(std::unique_ptr<Text[]>(new Text[size_t{1} << kTextChunkBits]));
    const std::string_view stored = Store(value);
    textChunks_.back()[count_ & ((size_t{1} << kTextChunkBits) - 1)] =
        Text{stored.data(), static_cast<uint32_t>(stored.size()), hash};
    const auto key = static_cast<uint32_t>(++count_);
    index_.Place(found.slot, hash, key);
    next_ = key;
    return static_cast<int32_t>(key);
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
