#pragma once
// What the string map keeps of an interned string (where its bytes are, and its hash), and the
// comparison its indexes use; shared by the grouped index (the fast path) and the plain one.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Qk {

struct InternedText {
    const char* data = nullptr;
    uint32_t size = 0;
    uint32_t hash = 0;
    std::string_view view() const { return {data, size}; }
};

namespace StringIndexDetail {

// `text` holds `value` (of hash `hash`): hashes compared first.
inline bool IsText(const InternedText& text, std::string_view value, uint32_t hash) {
    return text.hash == hash && text.view() == value;
}

}  // namespace StringIndexDetail

// Where a string is in an index: its key, or 0 with the slot that it is to take.
struct StringSlot {
    uint32_t key = 0;
    size_t slot = 0;
};

}  // namespace Qk
