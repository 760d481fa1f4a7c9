// The row index of the table managers: the ascending-keys array (AscendingRowIndex) against the
// plain hash index (HashRowIndex) it falls back to, taking turns in one run. A table of 5,000 rows
// keyed 100000, 100001, ... as the generated tables are: building the index row by row, and
// looking every row up in a shuffled order. Prints each path's median ns per row and the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "bench/common/TakingTurns.h"
#include "data/tables/AscendingRowIndex.h"
#include "data/tables/HashRowIndex.h"

namespace {

constexpr int32_t kRows = 5000;

std::vector<int32_t> Keys() {
    std::vector<int32_t> keys(kRows);
    std::iota(keys.begin(), keys.end(), 100000);
    return keys;
}

template <typename Index>
void Build(Index& index, const std::vector<int32_t>& keys) {
    index.Clear();
    index.Reserve(keys.size());
    uint32_t position = 0;
    for (int32_t key : keys) benchmark::DoNotOptimize(index.Insert(key, ++position));
}

template <typename Index>
uint64_t LookAll(const Index& index, const std::vector<int32_t>& order) {
    uint64_t sum = 0;
    for (int32_t key : order) sum += index.Lookup(key);
    return sum;
}

void BM_RowIndex_AscendingKeys(benchmark::State& state) {
    const std::vector<int32_t> keys = Keys();
    std::vector<int32_t> order = keys;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    Config::AscendingRowIndex fast;
    Config::HashRowIndex plain;
    Bench::TakingTurns build(2), look(2);
    auto turn = [&](auto& index, size_t path) {
        build.Time(path, kRows, [&] { Build(index, keys); });
        look.Time(path, kRows, [&] { benchmark::DoNotOptimize(LookAll(index, order)); });
    };
    for (auto _ : state)
        build.Round([&](size_t path) { path == 0 ? turn(fast, 0) : turn(plain, 1); });
    build.ReportTwo(state, "build", "ascending", "hash");
    look.ReportTwo(state, "lookup", "ascending", "hash");
    state.SetItemsProcessed(state.iterations() * 4 * kRows);
}
BENCHMARK(BM_RowIndex_AscendingKeys)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
