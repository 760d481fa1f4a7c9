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

#include "containers/InternedText.h"
#include "containers/StringGroupedIndex.h"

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
    [[nodiscard]] const std::string& GetValue(int32_t key) const;
    // The interned bytes themselves, without making a string object: "" for a key of 0 or less;
    // a key above the number of interned strings throws std::out_of_range. The bytes never move
    // nor go away, so the view stays valid for the life of the process.
    [[nodiscard]] std::string_view GetView(int32_t key) const {
        if (key <= 0) return {};
        const auto position = static_cast<size_t>(key) - 1;
        if (position >= count_) ThrowUnknownKey();
        return TextAt(position).view();
    }

    // The hash the index files a string under (also what the index benchmark hashes with).
    [[nodiscard]] static uint32_t Hash(std::string_view value);

    // Number of interned strings (the largest key in use).
    int32_t count() const { return static_cast<int32_t>(count_); }

    StringMap() = default;
    StringMap(const StringMap&) = delete;
    StringMap& operator=(const StringMap&) = delete;

  private:
    using Text = InternedText;
    [[noreturn]] static void ThrowUnknownKey();
    std::string_view Store(std::string_view value);

    // The keys by string (StringGroupedIndex.h, the fast path; StringPlainIndex.h is the plain
    // one it is tested against).
    StringGroupedIndex index_;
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
    [[nodiscard]] const std::string& GetCacheString(int32_t key);

    size_t count() const { return intCache_.size(); }

    IntToStringMap() = default;
    IntToStringMap(const IntToStringMap&) = delete;
    IntToStringMap& operator=(const IntToStringMap&) = delete;

  private:
    std::unordered_map<int32_t, std::string> intCache_;  // nodes never move: references stay valid
};

// "Sting" (for "String") is the name the views call it by; kept as it is.
struct StingHelperEx {
    static const std::string& ToCacheString(int32_t refValue) {
        return IntToStringMap::instance().GetCacheString(refValue);
    }
};

}  // namespace Qk
