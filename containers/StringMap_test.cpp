/*
 * Holds the interning map and the integer text cache to what their callers rely on: keys counted
 * from 1 in the order strings are first seen, references and views that survive growth, and an
 * exception for a key above the count. Tests that expect literal keys build a map of their own, so
 * the numbers hold whatever ran before in the process. The tests of the shared instances assume no
 * particular key or count.
 */
#include "containers/StringMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

TEST(StringMap, KeysAreDenseStableAndCaseSensitive) {
    Qk::StringMap map;
    EXPECT_EQ(map.GetKey("a"), 1);
    EXPECT_EQ(map.GetKey("b"), 2);
    // After "b" the sequence guess has no further string to compare, so this repeat is found
    // through the index and the expected position goes back to 1. "A" is then compared with "b"
    // there, misses, and takes key 3.
    EXPECT_EQ(map.GetKey("a"), 1);
    EXPECT_EQ(map.GetKey("A"), 3);
    EXPECT_EQ(map.GetValue(2), "b");
    EXPECT_EQ(map.GetValue(3), "A");
    EXPECT_EQ(map.count(), 3);
}

TEST(StringMap, NullAndEmptyInternNothing) {
    Qk::StringMap map;
    // The pointer overload answers 0 before a string_view is made, which a null pointer must never
    // become.
    EXPECT_EQ(map.GetKey(static_cast<const char*>(nullptr)), Qk::StringMap::NullOrEmpty);
    EXPECT_EQ(map.GetKey(""), 0);
    EXPECT_EQ(map.count(), 0);
    EXPECT_EQ(map.GetValue(0), "");
    EXPECT_EQ(map.GetValue(-1), "");
    // The first real string still gets key 1, so the empty requests used up none.
    EXPECT_EQ(map.GetKey("x"), 1);
}

TEST(StringMap, UnknownKeyThrowsAndChangesNothing) {
    Qk::StringMap map;
    map.GetKey("only");
    EXPECT_THROW((void)map.GetValue(2), std::out_of_range);
    EXPECT_EQ(map.count(), 1);
}

TEST(StringMap, ValuesStayAtTheirAddressWhileTheMapGrows) {
    Qk::StringMap map;
    const std::string* first = &map.GetValue(map.GetKey("Prefabs/Card"));
    // Keys 2 to 5001 go to these strings; that is more than one chunk of 4096 text entries, so a
    // second chunk is added.
    for (int i = 0; i < 5000; ++i) map.GetKey("key" + std::to_string(i));
    EXPECT_EQ(first, &map.GetValue(1));
    EXPECT_EQ(*first, "Prefabs/Card");
    EXPECT_EQ(map.GetKey("key4999"), 5001);
    EXPECT_EQ(map.GetValue(5001), "key4999");
}

// Against a plain map as the model: many strings (the index grows many times, strings share
// prefixes and lengths, some are longer than a storage block), asked for in several orders.
TEST(StringMap, MatchesAModelWhateverTheOrderOfRequests) {
    Qk::StringMap map;
    std::unordered_map<std::string, int32_t> model;
    std::vector<std::string> texts;
    for (int i = 0; i < 12000; ++i)
        texts.push_back("Card/" + std::to_string(i % 977) + "/ui_" + std::to_string(i) + ".prefab");
    // Lengths run from 1 to 39001. Above 16384 bytes, a quarter of a storage block, a string that
    // does not fit the free space gets a block of exactly its size.
    for (int i = 0; i < 40; ++i)
        texts.push_back(std::string(1000 * i + 1, static_cast<char>('a' + i % 26)));
    texts.push_back(std::string(70000, 'x'));
    // The explicit length keeps the bytes after the embedded zero; built from the pointer alone
    // the string would end at "nul".
    texts.push_back(std::string("nul\0in the middle", 18));
    texts.push_back("\xe8\xa1\xa8");
    std::mt19937 rng(7);
    auto check = [&](const std::string& text) {
        const int32_t key = map.GetKey(text);
        // The size is read before the insertion, so a new text expects the next dense key, while a
        // known text keeps the key it got first.
        auto [it, added] = model.emplace(text, static_cast<int32_t>(model.size()) + 1);
        // A failed ASSERT leaves only the lambda, so the loops below carry on; the text is cut to
        // keep the message short.
        ASSERT_EQ(key, it->second) << text.substr(0, 40);
    };
    for (const std::string& t : texts) check(t);  // first interning, in order
    for (const std::string& t : texts) check(t);  // the same sequence again
    std::vector<std::string> shuffled = texts;
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    for (size_t i = 0; i < shuffled.size(); i += 3) {  // jumps, repeats and runs of new strings
        check(shuffled[i]);
        check(shuffled[i]);
        check(shuffled[i] + "#");
        if (i + 1 < shuffled.size()) check(shuffled[i + 1]);
    }
    for (size_t i = texts.size(); i-- > 0;) check(texts[i]);  // backwards
    // Equal counts together with the round trip below show that no two texts share a key.
    ASSERT_EQ(map.count(), static_cast<int32_t>(model.size()));
    for (const auto& [text, key] : model) ASSERT_EQ(map.GetValue(key), text);
}

TEST(StringMap, ValuesAreTheStringsAsGivenAndKeepTheirAddress) {
    Qk::StringMap map;
    const int32_t a = map.GetKey(std::string_view("abc\tdef", 6));  // a view, not the whole buffer
    const int32_t b = map.GetKey("abc");
    EXPECT_NE(a, b);
    // Key 2 is asked for first, which also creates an empty entry for key 1; the next request
    // fills that entry in place.
    const std::string& late = map.GetValue(b);  // asked for before the other one
    EXPECT_EQ(map.GetValue(a), "abc\tde");
    EXPECT_EQ(&late, &map.GetValue(b));
    for (int i = 0; i < 3000; ++i) (void)map.GetValue(map.GetKey("v" + std::to_string(i)));
    EXPECT_EQ(&late, &map.GetValue(b));
    EXPECT_EQ(late, "abc");
    EXPECT_THROW((void)map.GetValue(map.count() + 1), std::out_of_range);
}

// Strings of every short length that differ in a single byte, anywhere, are different strings.
TEST(StringMap, OneByteApartIsAnotherString) {
    Qk::StringMap map;
    // Lengths 1 to 20 reach each way the hash reads its input: up to 3 bytes, 4 to 7, 8 to 16, and
    // above 16.
    for (size_t n = 1; n <= 20; ++n) {
        const std::string base(n, 'a');
        const int32_t key = map.GetKey(base);
        for (size_t i = 0; i < n; ++i) {
            std::string other = base;
            other[i] = 'b';
            const int32_t otherKey = map.GetKey(other);
            EXPECT_NE(otherKey, key) << other;
            EXPECT_EQ(map.GetValue(otherKey), other);
            EXPECT_EQ(map.GetKey(base), key);  // the sequence guess compares the whole string too
        }
    }
}

TEST(StringMap, ViewsAreTheInternedBytesForGood) {
    Qk::StringMap map;
    const int32_t key = map.GetKey("Atalas/Icon/box.png");
    const std::string_view view = map.GetView(key);
    for (int i = 0; i < 20000; ++i)
        map.GetKey("grow" + std::to_string(i));  // index and storage grow
    // The addresses are compared because equal text would also pass for a copy.
    EXPECT_EQ(view.data(), map.GetView(key).data());
    EXPECT_EQ(view, "Atalas/Icon/box.png");
    EXPECT_EQ(map.GetView(0), "");
    EXPECT_EQ(map.GetView(-3), "");
    EXPECT_THROW((void)map.GetView(map.count() + 1), std::out_of_range);
}

TEST(StringMap, SingleInstance) {
    EXPECT_EQ(&Qk::StringMap::instance(), &Qk::StringMap::instance());
    // The key itself is not checked, since other code in the process may have interned strings
    // here before.
    const int32_t key = Qk::StringMap::instance().GetKey("StringMapSingleInstance");
    EXPECT_EQ(Qk::StringMap::instance().GetValue(key), "StringMapSingleInstance");
}

TEST(IntToStringMap, SameObjectForTheSameInteger) {
    Qk::IntToStringMap map;
    const std::string& five = map.GetCacheString(5);
    EXPECT_EQ(&five, &map.GetCacheString(5));
    EXPECT_EQ(five, "5");
    EXPECT_EQ(map.GetCacheString(-3), "-3");
    // This value has no positive counterpart in 32 bits, so a conversion that negated it first
    // would overflow.
    EXPECT_EQ(map.GetCacheString(INT32_MIN), "-2147483648");
    EXPECT_EQ(map.GetCacheString(1234567), "1234567");
    // 5 was requested twice but is cached once.
    EXPECT_EQ(map.count(), 4u);
}

TEST(IntToStringMap, ExtensionUsesTheSharedCache) {
    EXPECT_EQ(Qk::StingHelperEx::ToCacheString(0), "0");
    EXPECT_EQ(&Qk::StingHelperEx::ToCacheString(77),
              &Qk::IntToStringMap::instance().GetCacheString(77));
}

}  // namespace
