/*
 * Feeds cell texts to CreateFromString and the two number parsers and compares the typed arrays,
 * covering separators, white space, signs, the locale, numbers beyond the range and malformed
 * elements. A failure is expected as an exception, with a separate type for an integer that is
 * well formed but too large.
 */
#include "containers/RuntimeValue.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace {

using Qk::RuntimeValue;
using Type = RuntimeValue::Type;

TEST(RuntimeValue, IntegersSingleAndList) {
    auto one = RuntimeValue::CreateFromString("3", Type::INT);
    EXPECT_EQ(one.type, Type::INT);
    ASSERT_TRUE(one.intValue);
    EXPECT_EQ(*one.intValue, (std::vector<int32_t>{3}));
    EXPECT_FALSE(one.fValue);
    EXPECT_FALSE(one.strValue);

    auto list = RuntimeValue::CreateFromString("1|2|-3", Type::INT);
    EXPECT_EQ(*list.intValue, (std::vector<int32_t>{1, 2, -3}));
    // Cells read from a file may carry white space or a line end.
    EXPECT_EQ(*RuntimeValue::CreateFromString(" 7|+8\r", Type::INT).intValue,
              (std::vector<int32_t>{7, 8}));
}

TEST(RuntimeValue, StringsKeepEmptyElements) {
    auto ab = RuntimeValue::CreateFromString("a|b", Type::STRING);
    EXPECT_EQ(*ab.strValue, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(ab.intValue);
    EXPECT_FALSE(ab.fValue);
    EXPECT_EQ(*RuntimeValue::CreateFromString("x|", Type::STRING).strValue,
              (std::vector<std::string>{"x", ""}));
    // Three separators make four elements; likewise an empty text is one empty element, not an
    // empty list.
    EXPECT_EQ(*RuntimeValue::CreateFromString("|1||2", Type::STRING).strValue,
              (std::vector<std::string>{"", "1", "", "2"}));
    EXPECT_EQ(*RuntimeValue::CreateFromString("", Type::STRING).strValue,
              (std::vector<std::string>{""}));
}

TEST(RuntimeValue, FloatsIgnoreTheLocale) {
    // A locale with a decimal comma must not change how "0.5" reads.
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    auto v = RuntimeValue::CreateFromString("0.5|2|-1e2", Type::FLOAT);
    // Restored before the assertions, since a failing ASSERT leaves the test at once and would
    // keep the changed locale for later tests.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(v.fValue);
    EXPECT_EQ(*v.fValue, (std::vector<float>{0.5f, 2.0f, -100.0f}));
    EXPECT_FALSE(v.intValue);
    EXPECT_TRUE(std::isinf(RuntimeValue::ParseFloat("1e60")));
}

TEST(RuntimeValue, FloatsBeyondRangeReadAsInfinityOrZeroBySize) {
    const std::string tinyDecimal = "0." + std::string(60, '0') + "8";
    const std::string hugeDecimal = "8" + std::string(60, '0');
    // The written exponent alone does not decide between zero and infinity. In "0.001e42" the
    // first non-zero digit stands at 10^-3, and -3 + 42 = 39 is too large for a float; in
    // "100e-50" it stands at 10^2, and 2 - 50 = -48 is too small.
    const struct {
        std::string text;
        float expected;
    } cases[] = {
        {"1e60", INFINITY},
        {"-1e60", -INFINITY},
        {hugeDecimal, INFINITY},
        {"0.001e42", INFINITY},
        {"1e-60", 0.0f},
        {tinyDecimal, 0.0f},
        {"-" + tinyDecimal, -0.0f},
        {"100e-50", 0.0f},
        {"0.0001e+43", INFINITY},
        {"1e-99999999999999999999", 0.0f},
    };
    for (const auto& c : cases) {
        const float v = RuntimeValue::ParseFloat(c.text);
        EXPECT_EQ(v, c.expected) << c.text;
        // -0.0f equals 0.0f, so the comparison above cannot tell whether the sign was kept.
        EXPECT_EQ(std::signbit(v), std::signbit(c.expected)) << c.text;
    }
}

TEST(RuntimeValue, MalformedElementsThrowFormatFailure) {
    // White space is trimmed at the ends only, so "1 2" stops at the inner space, as "0x10" stops
    // after its 0. A lone "+" is not dropped and fails as a number.
    const char* cases[] = {"1|", "", "|", "1.5", "abc", "1 2", "0x10", "--1", "+"};
    for (const char* text : cases)
        EXPECT_THROW((void)RuntimeValue::CreateFromString(text, Type::INT), Qk::FormatException)
            << text;
    const char* floatCases[] = {"", "1|", "1,5", "x", "1.5f"};
    for (const char* text : floatCases)
        EXPECT_THROW((void)RuntimeValue::CreateFromString(text, Type::FLOAT), Qk::FormatException)
            << text;
    EXPECT_THROW((void)RuntimeValue::ParseInt("2147483648"), std::out_of_range);
    EXPECT_EQ(RuntimeValue::ParseInt("-2147483648"), INT32_MIN);
}

TEST(RuntimeValue, UnknownTypeMakesNoArray) {
    // The enumeration has a fixed underlying type, so 9 is a valid value that matches no case of
    // the switch.
    auto v = RuntimeValue::CreateFromString("1|2", static_cast<Type>(9));
    EXPECT_EQ(static_cast<int>(v.type), 9);
    EXPECT_FALSE(v.intValue);
    EXPECT_FALSE(v.fValue);
    EXPECT_FALSE(v.strValue);
}

}  // namespace
