// Measures the handle containers against the standard ones in one run and prints the ratios the
// containers are held to: handle lookup within 1.5x of a plain vector indexed by slot and at least
// 3x faster than std::unordered_map; dense iteration within 1.2x of std::vector.
//
// Sections: add; lookups; remove and add back; dense iteration; events; ratios (main).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/common/TakingTurns.h"
#include "containers/ArrayHash.h"
#include "containers/ArrayPoolList.h"
#include "containers/EventDispatcher.h"

namespace {

// About the size of a battle's card record.
struct Record {
    int32_t cardId = 0;
    int32_t power = 0;
    int32_t cost = 0;
    int32_t zone = 0;
    uint64_t owner = 0;
    uint64_t next = 0;
};

constexpr int kCount = 4096;
constexpr int kRepetitions = 9;

std::vector<uint32_t> ShuffledOrder() {
    std::vector<uint32_t> order(kCount);
    std::iota(order.begin(), order.end(), 0u);
    std::shuffle(order.begin(), order.end(), std::mt19937(42));
    return order;
}

Record MakeRecord(int i) {
    return Record{i, i * 3, i % 10, i % 3, uint64_t(i), 0};
}

// ---- add -----------------------------------------------------------------------------------
void BM_Add_ArrayHash(benchmark::State& state) {
    for (auto _ : state) {
        Qk::ArrayHash<Record> table(kCount);
        for (int i = 0; i < kCount; ++i) benchmark::DoNotOptimize(table.AddItem(MakeRecord(i)));
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
void BM_Add_UnorderedMap(benchmark::State& state) {
    for (auto _ : state) {
        std::unordered_map<uint64_t, Record> map;
        map.reserve(kCount);
        for (int i = 0; i < kCount; ++i) map.emplace(Qk::MakeHandle(uint32_t(i), 1), MakeRecord(i));
        benchmark::DoNotOptimize(map);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
void BM_Add_Vector(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<Record> v;
        v.reserve(kCount);
        for (int i = 0; i < kCount; ++i) v.push_back(MakeRecord(i));
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// ---- lookups ---------------------------------------------------------------------------------
// The same kCount records under handles three ways: the handle container, the hash map a handle
// could key instead, and a plain vector indexed by the handle's slot alone (what a lookup costs
// without any check). Each resolves a handle to its record and lists its handles by slot.
struct InArrayHash {
    InArrayHash() {
        for (int i = 0; i < kCount; ++i) handles.push_back(table.AddItem(MakeRecord(i)));
    }
    Record& operator[](uint64_t handle) { return table.Get(handle); }
    Qk::ArrayHash<Record> table{kCount};
    std::vector<uint64_t> handles;
};
struct InUnorderedMap {
    InUnorderedMap() {
        for (int i = 0; i < kCount; ++i) {
            handles.push_back(Qk::MakeHandle(uint32_t(i), 1));
            map.emplace(handles.back(), MakeRecord(i));
        }
    }
    Record& operator[](uint64_t handle) { return map.find(handle)->second; }
    std::unordered_map<uint64_t, Record> map;
    std::vector<uint64_t> handles;
};
struct InVector {
    InVector() {
        for (int i = 0; i < kCount; ++i) {
            handles.push_back(Qk::MakeHandle(uint32_t(i), 1));
            records.push_back(MakeRecord(i));
        }
    }
    Record& operator[](uint64_t handle) { return records[Qk::HandleIndex(handle)]; }
    std::vector<Record> records;
    std::vector<uint64_t> handles;
};

// The store's handles in the one shuffled order all three are walked in.
template <typename Store>
std::vector<uint64_t> ShuffledHandles(const Store& store) {
    std::vector<uint64_t> order;
    for (uint32_t i : ShuffledOrder()) order.push_back(store.handles[i]);
    return order;
}

// One pass of the shuffled walk, for the turns below.
template <typename Store>
int64_t SumPowers(Store& store, const std::vector<uint64_t>& order) {
    int64_t sum = 0;
    for (uint64_t h : order) sum += store[h].power;
    return sum;
}

// Lookup in random order: one list of handles resolved in one shuffled order.
template <typename Store>
void Shuffled(benchmark::State& state) {
    Store store;
    const std::vector<uint64_t> order = ShuffledHandles(store);
    for (auto _ : state) {
        int64_t sum = 0;
        for (uint64_t h : order) sum += store[h].power;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
void BM_Get_ArrayHash(benchmark::State& state) {
    Shuffled<InArrayHash>(state);
}
void BM_Get_UnorderedMap(benchmark::State& state) {
    Shuffled<InUnorderedMap>(state);
}
void BM_Get_Vector(benchmark::State& state) {
    Shuffled<InVector>(state);
}

// The three lookups above in one benchmark, a pass of each over the same handles taking turns
// (the order rotating); the figures are the median pass times.
void BM_Get_TakingTurns(benchmark::State& state) {
    InArrayHash table;
    InUnorderedMap map;
    InVector vector;
    const std::vector<uint64_t> order = ShuffledHandles(table);  // the same handles in all three
    Bench::TakingTurns turns(3);
    auto pass = [&](int which) {
        turns.Time(size_t(which), kCount, [&] {
            benchmark::DoNotOptimize(which == 0   ? SumPowers(table, order)
                                     : which == 1 ? SumPowers(map, order)
                                                  : SumPowers(vector, order));
        });
    };
    int first = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) pass((first + k) % 3);
        first = (first + 1) % 3;
    }
    const double a = turns.Median(0), m = turns.Median(1), vec = turns.Median(2);
    state.counters["ArrayHash ns"] = a;
    state.counters["map ns"] = m;
    state.counters["vector ns"] = vec;
    state.counters["map/ArrayHash"] = m / a;
    state.counters["ArrayHash/vector"] = a / vec;
    state.SetItemsProcessed(state.iterations() * 3 * kCount);
}

// Lookup along a chain: each record names the next one by handle (as linked battle records do),
// so every lookup waits for the one before it. This measures the latency of a lookup where the
// shuffled walk measures its throughput. Record order[k] names order[k + 1].
template <typename Store>
void Chained(benchmark::State& state) {
    Store store;
    const std::vector<uint64_t> order = ShuffledHandles(store);
    for (int k = 0; k < kCount; ++k) store[order[k]].next = order[(k + 1) % kCount];
    for (auto _ : state) {
        uint64_t at = order[0];
        int64_t sum = 0;
        for (int k = 0; k < kCount; ++k) {
            const Record& r = store[at];
            sum += r.power;
            at = r.next;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
void BM_Chain_ArrayHash(benchmark::State& state) {
    Chained<InArrayHash>(state);
}
void BM_Chain_UnorderedMap(benchmark::State& state) {
    Chained<InUnorderedMap>(state);
}
void BM_Chain_Vector(benchmark::State& state) {
    Chained<InVector>(state);
}

// ---- remove and add back (slot reuse) ----------------------------------------------------------
void BM_Remove_ArrayHash(benchmark::State& state) {
    Qk::ArrayHash<Record> table(kCount);
    std::vector<uint64_t> handles;
    for (int i = 0; i < kCount; ++i) handles.push_back(table.AddItem(MakeRecord(i)));
    std::vector<uint32_t> order = ShuffledOrder();
    for (auto _ : state) {
        for (uint32_t i : order) table.RemoveItem(handles[i]);
        for (uint32_t i : order) handles[i] = table.AddItem(MakeRecord(int(i)));
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
void BM_Remove_UnorderedMap(benchmark::State& state) {
    std::unordered_map<uint64_t, Record> map;
    std::vector<uint64_t> keys;
    for (int i = 0; i < kCount; ++i) {
        keys.push_back(Qk::MakeHandle(uint32_t(i), 1));
        map.emplace(keys.back(), MakeRecord(i));
    }
    std::vector<uint32_t> order = ShuffledOrder();
    for (auto _ : state) {
        for (uint32_t i : order) map.erase(keys[i]);
        for (uint32_t i : order) {
            keys[i] += 1;  // a new version, as a reused slot would give
            map.emplace(keys[i], MakeRecord(int(i)));
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// A vector with a stack of free slot indices: removal and reuse without versions.
void BM_Remove_Vector(benchmark::State& state) {
    std::vector<Record> v;
    for (int i = 0; i < kCount; ++i) v.push_back(MakeRecord(i));
    std::vector<uint32_t> freeSlots;
    freeSlots.reserve(kCount);
    std::vector<uint32_t> slots(kCount);
    std::iota(slots.begin(), slots.end(), 0u);
    std::vector<uint32_t> order = ShuffledOrder();
    for (auto _ : state) {
        for (uint32_t i : order) freeSlots.push_back(slots[i]);
        for (uint32_t i : order) {
            slots[i] = freeSlots.back();
            freeSlots.pop_back();
            v[slots[i]] = MakeRecord(int(i));
        }
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// ---- dense iteration -------------------------------------------------------------------------
void BM_Iterate_ArrayPoolList(benchmark::State& state) {
    Qk::ArrayPoolList<Record> list;
    std::vector<uint64_t> handles;
    for (int i = 0; i < kCount; ++i) handles.push_back(list.AddItem(MakeRecord(i)));
    for (int i = 0; i < kCount; i += 7)
        list.RemoveItem(handles[size_t(i)]);  // walk a list that has seen removals
    for (auto _ : state) {
        int64_t sum = 0;
        auto it = list.GetEnumerator();
        while (it.MoveNext()) sum += it.CurrentData().power;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * list.Count());
}
void BM_Iterate_Vector(benchmark::State& state) {
    std::vector<Record> v;
    for (int i = 0; i < kCount; ++i)
        if (i % 7 != 0) v.push_back(MakeRecord(i));
    for (auto _ : state) {
        int64_t sum = 0;
        for (const Record& r : v) sum += r.power;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(v.size()));
}

// ---- events ----------------------------------------------------------------------------------
struct ScoreEvent {
    int32_t zone;
    int32_t score;
};
class ScoreHandler : public Qk::IEventHandler<ScoreEvent> {
  public:
    void OnRun(ScoreEvent e) override { total += e.score; }
    int64_t total = 0;
};

void BM_EventDispatcher_EnqueueAndDeliver(benchmark::State& state) {
    Qk::EventDispatcher dispatcher;
    dispatcher.OnCreate();
    ScoreHandler handler;
    dispatcher.AddEventHandler<ScoreEvent>(&handler);
    constexpr int kPerFrame = 64;
    for (auto _ : state) {
        for (int i = 0; i < kPerFrame; ++i) dispatcher.DispatchArgument(ScoreEvent{i % 3, i});
        dispatcher.OnUpdate();
    }
    benchmark::DoNotOptimize(handler.total);
    state.SetItemsProcessed(state.iterations() * kPerFrame);
}

BENCHMARK(BM_Add_ArrayHash)->Repetitions(kRepetitions);
BENCHMARK(BM_Add_UnorderedMap)->Repetitions(kRepetitions);
BENCHMARK(BM_Add_Vector)->Repetitions(kRepetitions);
BENCHMARK(BM_Get_ArrayHash)->Repetitions(kRepetitions);
BENCHMARK(BM_Get_UnorderedMap)->Repetitions(kRepetitions);
BENCHMARK(BM_Get_Vector)->Repetitions(kRepetitions);
BENCHMARK(BM_Get_TakingTurns);
BENCHMARK(BM_Chain_ArrayHash)->Repetitions(kRepetitions);
BENCHMARK(BM_Chain_UnorderedMap)->Repetitions(kRepetitions);
BENCHMARK(BM_Chain_Vector)->Repetitions(kRepetitions);
BENCHMARK(BM_Remove_ArrayHash)->Repetitions(kRepetitions);
BENCHMARK(BM_Remove_UnorderedMap)->Repetitions(kRepetitions);
BENCHMARK(BM_Remove_Vector)->Repetitions(kRepetitions);
BENCHMARK(BM_Iterate_ArrayPoolList)->Repetitions(kRepetitions);
BENCHMARK(BM_Iterate_Vector)->Repetitions(kRepetitions);
BENCHMARK(BM_EventDispatcher_EnqueueAndDeliver)->Repetitions(kRepetitions);

// ---- ratios ----------------------------------------------------------------------------------
// Keeps the best time per item of each benchmark over its repetitions (the least disturbed by
// other work on the machine) so that the ratios can be printed at the end; the console shows the
// aggregates.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate) {
                shown.push_back(run);
                continue;
            }
            if (run.repetitions <= 1) shown.push_back(run);
            auto items = run.counters.find("items_per_second");
            if (items == run.counters.end() || items->second.value <= 0) continue;
            double ns = 1e9 / items->second.value;
            auto [it, added] = nsPerItem.try_emplace(run.run_name.function_name, ns);
            if (!added) it->second = std::min(it->second, ns);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }
    std::map<std::string, double> nsPerItem;
};

void PrintRatio(const RatioReporter& r, const char* what, const char* a, const char* b,
                const char* goal, bool ok) {
    auto ia = r.nsPerItem.find(a);
    auto ib = r.nsPerItem.find(b);
    if (ia == r.nsPerItem.end() || ib == r.nsPerItem.end()) return;
    if (goal == nullptr)
        std::printf("%-52s %6.2fx\n", what, ia->second / ib->second);
    else
        std::printf("%-52s %6.2fx  (%s: %s)\n", what, ia->second / ib->second, goal,
                    ok ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    // Repetitions of the benchmarks are interleaved at random, so that a burst of other work on the
    // machine does not fall on one side of a ratio only; flags given on the command line win.
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    argv = args.data();
    argc = count;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto ratio = [&](const char* a, const char* b) {
        auto ia = reporter.nsPerItem.find(a);
        auto ib = reporter.nsPerItem.find(b);
        return ia == reporter.nsPerItem.end() || ib == reporter.nsPerItem.end()
                   ? 0.0
                   : ia->second / ib->second;
    };
    std::printf("\nRatios (time per item):\n");
    // {what, numerator, denominator, goal text or none, whether the goal is an upper bound, bound}
    struct Row {
        const char* what;
        const char* a;
        const char* b;
        const char* goal = nullptr;
        bool atMost = false;
        double bound = 0;
    };
    const Row rows[] = {
        {"ArrayHash.Get / vector[slot]", "BM_Get_ArrayHash", "BM_Get_Vector", "goal <= 1.5", true,
         1.5},
        {"unordered_map.find / ArrayHash.Get", "BM_Get_UnorderedMap", "BM_Get_ArrayHash",
         "goal >= 3", false, 3.0},
        {"unordered_map.find / ArrayHash.Get, chained", "BM_Chain_UnorderedMap",
         "BM_Chain_ArrayHash"},
        {"ArrayHash.Get / vector[slot], chained", "BM_Chain_ArrayHash", "BM_Chain_Vector"},
        {"unordered_map.find / vector[slot] (no lookup beats)", "BM_Get_UnorderedMap",
         "BM_Get_Vector"},
        {"ArrayPoolList walk / vector walk", "BM_Iterate_ArrayPoolList", "BM_Iterate_Vector",
         "goal <= 1.2", true, 1.2},
        {"ArrayHash.AddItem / vector.push_back", "BM_Add_ArrayHash", "BM_Add_Vector"},
        {"unordered_map.emplace / ArrayHash.AddItem", "BM_Add_UnorderedMap", "BM_Add_ArrayHash"},
        {"unordered_map erase+emplace / ArrayHash remove+add", "BM_Remove_UnorderedMap",
         "BM_Remove_ArrayHash"},
        {"ArrayHash remove+add / vector free-slot stack", "BM_Remove_ArrayHash",
         "BM_Remove_Vector"},
    };
    for (const Row& row : rows) {
        const double r = ratio(row.a, row.b);
        PrintRatio(reporter, row.what, row.a, row.b, row.goal,
                   row.atMost ? r <= row.bound : r >= row.bound);
    }
    auto ev = reporter.nsPerItem.find("BM_EventDispatcher_EnqueueAndDeliver");
    if (ev != reporter.nsPerItem.end())
        std::printf("%-52s %6.2f ns per event\n", "EventDispatcher enqueue + deliver", ev->second);
    return 0;
}
