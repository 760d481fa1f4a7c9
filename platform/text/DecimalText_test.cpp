// The default text of floating-point numbers: shortest, plain in the ordinary range.
#include "platform/text/DecimalText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace Platform {
namespace {

// Each value is tested as a double and narrowed to float, because the shortest digits depend on
// the type: a third takes sixteen digits as a double but eight as a float. The rows at 0.00001 and
// 1e15 sit on the edges of the plain range.
TEST(DecimalText, ShortestTextPlainInTheOrdinaryRange) {
    const struct {
        double value;
        const char* asDouble;
        const char* asFloat;
    } cases[] = {
        {10, "10", "10"},
        {250, "250", "250"},
        {100.0, "100", "100"},
        {0.1, "0.1", "0.1"},
        {1.5, "1.5", "1.5"},
        {-42.25, "-42.25", "-42.25"},
        {0.3, "0.3", "0.3"},
        {1.0 / 3.0, "0.3333333333333333", "0.33333334"},
        {0.00125, "0.00125", "0.00125"},
        {0.00001, "0.00001", "0.00001"},
        {1e14, "100000000000000", "100000000000000"},
        {0.0000025, "2.5e-06", "2.5e-06"},
        {123456789012345.0, "123456789012345", "123456790000000"},
        {1e15, "1e+15", "1e+15"},
        {-1e20, "-1e+20", "-1e+20"},
        {0.0, "0", "0"},
        {-0.0, "0", "0"},
        {std::numeric_limits<double>::infinity(), "inf", "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf", "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecimalText(c.value), c.asDouble) << c.asDouble;
        EXPECT_EQ(DecimalText(static_cast<float>(c.value)), c.asFloat) << c.asFloat;
    }
    // Like the infinities, its scientific text has no exponent part and is returned as it is.
    EXPECT_EQ(DecimalText(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(DecimalText, EveryTextReadsBackAsTheSameValue) {
    // Includes values close to both switches between plain and exponent form, and the smallest and
    // largest positive doubles.
    const double doubles[] = {0.1,        2.0 / 3.0,         1e-5,   9.999999e-6,
                              1e14 + 0.5, 999999999999999.9, 5e-324, 1.7976931348623157e308};
    for (double v : doubles) EXPECT_EQ(std::strtod(DecimalText(v).c_str(), nullptr), v) << v;
    const float floats[] = {0.1f, 2.0f / 3.0f, 1e-5f, 16777217.0f, 3.4028235e38f, 1e-45f};
    // Read back with strtof, since the text is the shortest for a float only: "0.1" read as a
    // double differs from 0.1f.
    for (float v : floats) EXPECT_EQ(std::strtof(DecimalText(v).c_str(), nullptr), v) << v;
}

}  // namespace
}  // namespace Platform
