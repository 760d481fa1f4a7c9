/*
 * Checks that reseeding repeats a sequence and that integer and float ranges respect their bounds,
 * including empty, reversed and very wide ones.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace Platform {
namespace {

TEST(Random, SeededSequencesRepeatAndStayInRange) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::Range(3, 7));
    Random::InitState(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(3, 7), first[i]);
    bool seen[4] = {};
    for (int v : first) {
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        seen[v - 3] = true;
    }
    // Fifty draws from four values should hit each of 3, 4, 5 and 6.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

TEST(Random, EdgeRanges) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 1), 5);
    for (int i = 0; i < 20; ++i) {
        // This span is 2^32 - 1, which would overflow a 32-bit int.
        const int wide = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        // Reversed bounds are swapped, so the result still lies between -2 and 2.
        const float f = Random::Range(2.0f, -2.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 2.0f);
    }
}

}  // namespace
}  // namespace Platform
