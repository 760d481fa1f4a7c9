#pragma once
// Process-wide string interning and cached integer texts.
//
// StringMap turns strings into positive 32-bit keys once (when a table is post-processed) so that
// rows and views carry plain integers; GetValue turns a key back into its text. Keys are never
// removed: a key means the same string for the life of the process, and the reference GetValue
// returns stays valid as long.
//
// IntToStringMap hands out the decimal text of an integer, made once and the same string object
// ever after, so that texts redrawn every frame allocate nothing once each value was seen.
//
// Both are used from the main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Qk {

class StringMap {
  public:
    // Key of a null or empty string; nothing is interned for it.
    static constexpr int32_t NullOrEmpty = 0;

    static StringMap& instance() {
        static StringMap s_instance;
        return s_instance;
    }

    // 0 for null or ""; otherwise the key of `value`, interning it first when it is new.
    int32_t GetKey(std::string_view value);
    int32_t GetKey(const char* value) {
        return value ? GetKey(std::string_view(value)) : NullOrEmpty;
    }
    // "" for a key of 0 or less; the interned string for a known key. A key above the number of
    // interned strings throws std::out_of_range.
    const std::string& GetValue(int32_t key) const;
    // The interned bytes themselves, without making a string object: "" for a key of 0 or less;
    // a key above the number of interned strings throws std::out_of_range. The bytes never move
    // nor go away, so the view stays valid for the life of the process.
    std::string_view GetView(int32_t key) const {
        if (key <= 0) return {};
        const auto position = static_cast<size_t>(key) - 1;
        if (position >= count_) ThrowUnknownKey();
        return TextAt(position).view();
    }

    // Number of interned strings (the largest key in use).
    int32_t count() const { return static_cast<int32_t>(count_); }

    StringMap() = default;
    StringMap(const StringMap&) = delete;
    StringMap& operator=(const StringMap&) = delete;

  private:
    // What is kept of an interned string: where its bytes are and its hash.
    struct Text {
        const char* data = nullptr;
        uint32_t size = 0;
        uint32_t hash = 0;
        std::string_view view() const { return {data, size}; }
    };
    [[noreturn]] static void ThrowUnknownKey();
    static uint32_t Hash(std::string_view value);
    std::string_view Store(std::string_view value);
    void Grow();
    // The slot where a string of hash `hash`, not in the index, is to go.
    size_t FreeSlot(uint32_t hash) const;

    // The index: open addressing over groups of 16 slots, at most 7/8 full, never a removal. Each
    // slot has one control byte (kFree, or 7 bits of the hash of its string) and a key. A lookup
    // compares the 16 control bytes of a group at once; only a slot whose byte matches is looked
    // at further, and a group with a free slot ends the search (with no removals, a string is
    // never past the first group that had room when it came). The control bytes are small enough
    // to stay in the cache, so telling a new string from the known ones seldom waits for memory.
    static constexpr size_t kGroupSize = 16;
    static constexpr uint8_t kFree = 0x80;
    std::unique_ptr<uint8_t[]> control_;
    std::unique_ptr<uint32_t[]> slotKeys_;
    size_t capacity_ = 0;  // slots, a power of two, at least one group
    // The string of key k at position k - 1, in chunks of a fixed size that are never moved
    // (growing copies nothing).
    static constexpr size_t kTextChunkBits = 12;
    const Text& TextAt(size_t position) const {
        return textChunks_[position >> kTextChunkBits]
                          [position & ((size_t{1} << kTextChunkBits) - 1)];
    }
    std::vector<std::unique_ptr<Text[]>> textChunks_;
    size_t count_ = 0;
    // The interned bytes, in blocks that are never moved nor freed; strings of one load sit side
    // by side in the order they were interned.
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    size_t freeSize_ = 0;
    // Position of the string expected next (see GetKey) and the key last found through the index.
    uint32_t next_ = 0;
    uint32_t lastFound_ = 0;
    // The string objects GetValue hands out, made on the first request for a key (an interned
    // string is never empty, so an empty entry is one not made yet). A deque never moves its
    // elements when it grows, so handed-out references stay valid.
    mutable std::deque<std::string> values_;
};

class IntToStringMap {
  public:
    static IntToStringMap& instance();

    // The plain decimal text of `key` ("-" for negatives, no grouping), the same object every time.
    const std::string& GetCacheString(int32_t key);

    size_t count() const { return intCache_.size(); }

    IntToStringMap() = default;
    IntToStringMap(const IntToStringMap&) = delete;
    IntToStringMap& operator=(const IntToStringMap&) = delete;

  private:
    std::unordered_map<int32_t, std::string> intCache_;  // nodes never move: references stay valid
};

struct StingHelperEx {
    static const std::string& ToCacheString(int32_t refValue) {
        return IntToStringMap::instance().GetCacheString(refValue);
    }
};

}  // namespace Qk
