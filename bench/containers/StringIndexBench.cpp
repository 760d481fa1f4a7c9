// The index of the string map: the grouped index (StringGroupedIndex, the fast path) against the
// plain linear-probing one (StringPlainIndex), taking turns in one run. 100,000 distinct strings
// shaped like the tables' asset addresses and language keys, hashed as the map hashes them:
// indexing them all anew (what a first load of the tables does) and finding every one again in a
// shuffled order (a later load out of interning order). Only the index is timed: the texts are
// made beforehand. Prints each path's median ns per string and the ratios.
//
// A first load of the tables interns its strings anew (113,493 of them, against 37,285 found
// again, in the generated tables), which is where the grouped index earns its place; found out of
// order across the whole set, it costs more than the plain one (one more dependent read).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/common/TakingTurns.h"
#include "containers/StringGroupedIndex.h"
#include "containers/StringMap.h"
#include "containers/StringPlainIndex.h"

namespace {

constexpr uint32_t kStrings = 100000;

struct Strings {
    Strings() {
        const char* const shapes[] = {"Art/Card/card_%u_%u.png", "Atalas/Home/Shop/icon_%u_%u.png",
                                      "card_name_%u", "Effect/Skill/cast_%u_hit_%u.prefab"};
        char buf[96];
        for (uint32_t i = 0; i < kStrings; ++i) {
            std::snprintf(buf, sizeof buf, shapes[i % 4], 100000 + i, i % 7);
            bytes.emplace_back(buf);
        }
        for (const std::string& s : bytes)
            texts.push_back({s.data(), static_cast<uint32_t>(s.size()), Qk::StringMap::Hash(s)});
        for (uint32_t i = 0; i < kStrings; ++i) order.push_back(i);
        std::shuffle(order.begin(), order.end(), std::mt19937(11));
    }
    const Qk::InternedText& operator()(uint32_t key) const { return texts[key - 1]; }
    std::vector<std::string> bytes;
    std::vector<Qk::InternedText> texts;
    std::vector<uint32_t> order;
};

// Every string indexed anew, in key order, as the map does for a string it has not seen.
template <typename Index>
void IndexAll(Index& index, const Strings& strings) {
    index = Index();
    for (uint32_t i = 0; i < kStrings; ++i) {
        index.Prepare(i, strings);
        const Qk::InternedText& t = strings.texts[i];
        const Qk::StringSlot found = index.Find(t.view(), t.hash, strings);
        index.Place(found.slot, t.hash, i + 1);
    }
}

template <typename Index>
uint64_t FindAll(const Index& index, const Strings& strings) {
    uint64_t sum = 0;
    for (uint32_t i : strings.order) {
        const Qk::InternedText& t = strings.texts[i];
        sum += index.Find(t.view(), t.hash, strings).key;
    }
    return sum;
}

void BM_StringIndex_TakingTurns(benchmark::State& state) {
    const Strings strings;
    Qk::StringGroupedIndex grouped;
    Qk::StringPlainIndex plain;
    Bench::TakingTurns add(2), find(2);
    auto turn = [&](auto& index, size_t path) {
        add.Time(path, kStrings, [&] { IndexAll(index, strings); });
        find.Time(path, kStrings, [&] { benchmark::DoNotOptimize(FindAll(index, strings)); });
    };
    for (auto _ : state)
        add.Round([&](size_t path) { path == 0 ? turn(grouped, 0) : turn(plain, 1); });
    add.ReportTwo(state, "add", "grouped", "plain");
    find.ReportTwo(state, "find", "grouped", "plain");
    state.SetItemsProcessed(state.iterations() * 4 * kStrings);
}
BENCHMARK(BM_StringIndex_TakingTurns)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
