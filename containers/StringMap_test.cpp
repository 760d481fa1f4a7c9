#include "containers/StringMap.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(StringMap, KeysAreDenseStableAndCaseSensitive) {
    Qk::StringMap map;
    EXPECT_EQ(map.GetKey("a"), 1);
    EXPECT_EQ(map.GetKey("b"), 2);
    EXPECT_EQ(map.GetKey("a"), 1);
    EXPECT_EQ(map.GetKey("A"), 3);
    EXPECT_EQ(map.GetValue(2), "b");
    EXPECT_EQ(map.GetValue(3), "A");
    EXPECT_EQ(map.count(), 3);
}

TEST(StringMap, NullAndEmptyInternNothing) {
    Qk::StringMap map;
    EXPECT_EQ(map.GetKey(static_cast<const char*>(nullptr)), Qk::StringMap::NullOrEmpty);
    EXPECT_EQ(map.GetKey(""), 0);
    EXPECT_EQ(map.count(), 0);
    EXPECT_EQ(map.GetValue(0), "");
    EXPECT_EQ(map.GetValue(-1), "");
    EXPECT_EQ(map.GetKey("x"), 1);
}

TEST(StringMap, UnknownKeyThrowsAndChangesNothing) {
    Qk::StringMap map;
    map.GetKey("only");
    EXPECT_THROW(map.GetValue(2), std::out_of_range);
    EXPECT_EQ(map.count(), 1);
}

TEST(StringMap, ValuesStayAtTheirAddressWhileTheMapGrows) {
    Qk::StringMap map;
    const std::string* first = &map.GetValue(map.GetKey("Prefabs/Card"));
    for (int i = 0; i < 5000; ++i) map.GetKey("key" + std::to_string(i));
    EXPECT_EQ(first, &map.GetValue(1));
    EXPECT_EQ(*first, "Prefabs/Card");
    EXPECT_EQ(map.GetKey("key4999"), 5001);
    EXPECT_EQ(map.GetValue(5001), "key4999");
}

TEST(StringMap, SingleInstance) {
    EXPECT_EQ(&Qk::StringMap::instance(), &Qk::StringMap::instance());
    const int32_t key = Qk::StringMap::instance().GetKey("StringMapSingleInstance");
    EXPECT_EQ(Qk::StringMap::instance().GetValue(key), "StringMapSingleInstance");
}

TEST(IntToStringMap, SameObjectForTheSameInteger) {
    Qk::IntToStringMap map;
    const std::string& five = map.GetCacheString(5);
    EXPECT_EQ(&five, &map.GetCacheString(5));
    EXPECT_EQ(five, "5");
    EXPECT_EQ(map.GetCacheString(-3), "-3");
    EXPECT_EQ(map.GetCacheString(INT32_MIN), "-2147483648");
    EXPECT_EQ(map.GetCacheString(1234567), "1234567");
    EXPECT_EQ(map.count(), 4u);
}

TEST(IntToStringMap, ExtensionUsesTheSharedCache) {
    EXPECT_EQ(Qk::StingHelperEx::ToCacheString(0), "0");
    EXPECT_EQ(&Qk::StingHelperEx::ToCacheString(77), &Qk::IntToStringMap::instance().GetCacheString(77));
}

}  // namespace
