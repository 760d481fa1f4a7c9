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
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Qk {

class StringMap {
public:
    // Key of a null or empty string; nothing is interned for it.
    static constexpr int32_t NullOrEmpty = 0;

    static StringMap& instance();

    // 0 for null or ""; otherwise the key of `value`, interning it first when it is new.
    int32_t GetKey(std::string_view value);
    int32_t GetKey(const char* value) { return value ? GetKey(std::string_view(value)) : NullOrEmpty; }
    // "" for a key of 0 or less; the interned string for a known key. A key above the number of
    // interned strings throws std::out_of_range.
    const std::string& GetValue(int32_t key) const;

    // Number of interned strings (the largest key in use).
    int32_t count() const { return static_cast<int32_t>(key2String_.size()); }

    StringMap() = default;
    StringMap(const StringMap&) = delete;
    StringMap& operator=(const StringMap&) = delete;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // A deque keeps every string at one address, so the map's views and the references handed out
    // stay valid while it grows.
    std::deque<std::string> key2String_;
    std::unordered_map<std::string_view, int32_t, Hash, std::equal_to<>> hashMap_;  // value: position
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
