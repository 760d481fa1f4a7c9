#include "data/tables/AscendingRowIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numeric>
#include <set>
#include <vector>

#include "data/tables/HashRowIndex.h"

namespace Config {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

std::vector<int32_t> Ascending(int32_t first, int32_t count, int32_t step) {
    std::vector<int32_t> keys(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) keys[static_cast<size_t>(i)] = first + i * step;
    return keys;
}

// The fast path and the plain hash index fed the same keys (reserved for as many rows) accept and
// refuse the same keys, and find the same position for every key near the stored ones.
TEST(AscendingRowIndex, AgreesWithTheHashIndex) {
    std::vector<std::vector<int32_t>> cases = {
        {},
        {5, 6, 9, 10},
        {1, 2, 3, 3, 4},
        {10, 11, 3, 12, 11},
        {1, 2, 1000000, 3},
        {kMin, -1, 0, kMax},
        {kMax, kMin},
        {kMax - 1, kMax, kMin, kMin + 1},
        {0, 0},
        Ascending(100000, 5000, 1),
        Ascending(-2500, 5000, 2),
        Ascending(1, 3000, 7),  // beyond twice the rows: hashed part way
    };
    std::vector<int32_t> late = Ascending(1, 4000, 1);
    late.push_back(2);  // a repeat after thousands of ascending keys
    late.push_back(4001);
    cases.push_back(late);

    for (const std::vector<int32_t>& keys : cases) {
        SCOPED_TRACE(keys.size() > 6 ? "long case of " + std::to_string(keys.size())
                                     : ::testing::PrintToString(keys));
        AscendingRowIndex fast;
        HashRowIndex plain;
        fast.Reserve(keys.size());
        plain.Reserve(keys.size());
        uint32_t position = 0;
        for (int32_t key : keys) {
            ++position;
            ASSERT_EQ(fast.Insert(key, position), plain.Insert(key, position)) << key;
        }
        std::set<int64_t> probes = {kMin, kMax, 0, -1, 1};
        for (int32_t key : keys)
            for (int64_t near = int64_t{key} - 2; near <= int64_t{key} + 2; ++near)
                if (near >= kMin && near <= kMax) probes.insert(near);
        for (int64_t probe : probes) {
            const auto key = static_cast<int32_t>(probe);
            ASSERT_EQ(fast.Lookup(key), plain.Lookup(key)) << key;
        }
        fast.Clear();
        plain.Clear();
        EXPECT_EQ(fast.Lookup(keys.empty() ? 0 : keys[0]), 0u);
        EXPECT_EQ(plain.Lookup(keys.empty() ? 0 : keys[0]), 0u);
    }
}

}  // namespace
}  // namespace Config
