#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "containers/StringGroupedIndex.h"
#include "containers/StringMap.h"
#include "containers/StringPlainIndex.h"

namespace Qk {
namespace {

// Interns strings through one index, the way the string map does: a miss stores the text and
// takes the slot that the lookup gave.
template <typename Index>
class Interner {
  public:
    explicit Interner(uint32_t (*hash)(std::string_view)) : hash_(hash) {}
    uint32_t Intern(std::string_view value) {
        const auto textOf = [this](uint32_t key) -> const InternedText& { return texts_[key - 1]; };
        index_.Prepare(texts_.size(), textOf);
        const uint32_t hash = hash_(value);
        const StringSlot found = index_.Find(value, hash, textOf);
        if (found.key != 0) return found.key;
        const std::string& stored = bytes_.emplace_back(value);
        texts_.push_back({stored.data(), static_cast<uint32_t>(stored.size()), hash});
        const auto key = static_cast<uint32_t>(texts_.size());
        index_.Place(found.slot, hash, key);
        return key;
    }
    // The key of `value`, 0 when it was never interned; interns nothing.
    uint32_t Find(std::string_view value) {
        const auto textOf = [this](uint32_t key) -> const InternedText& { return texts_[key - 1]; };
        index_.Prepare(texts_.size(), textOf);
        return index_.Find(value, hash_(value), textOf).key;
    }

  private:
    uint32_t (*hash_)(std::string_view);
    Index index_;
    std::deque<std::string> bytes_;
    std::vector<InternedText> texts_;
};

uint32_t MapHash(std::string_view value) {
    return StringMap::Hash(value);
}
// Few distinct hashes: every lookup runs through long chains of equal hashes and equal tags.
uint32_t CrowdedHash(std::string_view value) {
    return static_cast<uint32_t>(value.size() % 3) * 0x01000081u;
}

// The grouped index (the map's fast path) and the plain one give every string the same key, find
// the same strings again, and miss the same near misses, through several growths, with the map's
// own hash and with one that makes every string collide.
TEST(StringIndex, GroupedAgreesWithPlain) {
    std::vector<std::string> strings = {
        "a",
        "b",
        "ab",
        "ba",
        "abc",
        "abcd",
        "abcde",
        "Art/Card/card_101.png",
        "Art/Card/card_102.png",
        "Art/Card/card_101.pn",
        "卡牌",
        "卡牌模板表",
        std::string(300, 'x'),
        std::string(301, 'x'),
        std::string("nul\0byte", 8),
        "12345678",
        "123456789",
        "1234567",
    };
    for (int i = 0; i < 6000; ++i) strings.push_back("Icon/item_" + std::to_string(i * 7919));
    const std::vector<std::string> misses = {
        "c",
        "abcdef",
        "Art/Card/card_103.png",
        "Art/Card/card_101.pngx",
        std::string(302, 'x'),
        std::string("nul\0bytf", 8),
        "Icon/item_1",
        "Icon/item_",
        "卡",
        "123456780",
    };
    for (auto hash : {&MapHash, &CrowdedHash}) {
        const bool crowded = hash == &CrowdedHash;
        SCOPED_TRACE(crowded ? "crowded hash" : "map hash");
        const size_t count = crowded ? 400 : strings.size();  // long chains are slow to walk
        Interner<StringGroupedIndex> fast(hash);
        Interner<StringPlainIndex> plain(hash);
        for (size_t round = 0; round < 2; ++round) {  // interned, then found again
            for (size_t i = 0; i < count; ++i) {
                const uint32_t key = fast.Intern(strings[i]);
                ASSERT_EQ(key, plain.Intern(strings[i])) << strings[i];
                ASSERT_EQ(key, i + 1) << strings[i];
            }
        }
        for (const std::string& miss : misses) {
            EXPECT_EQ(fast.Find(miss), 0u) << miss;
            EXPECT_EQ(plain.Find(miss), 0u) << miss;
        }
    }
}

}  // namespace
}  // namespace Qk
