// The whole set of 32 data tables, generated at 5,000 rows each (gen_tables.py), parsed as the
// loader parses them (create each manager in load order, ProcessCSV, post-processing, completion)
// against merely cutting the same texts into lines and cells. Prints MB/s of both and the ratio,
// for the first load of a process (every address interned anew) and for later ones.
//
// Goals: the full parse within 3x of the split, and the whole set in under 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/tables/ConfigLoader.h"
#include "data/tables/TableText.h"
#include "platform/content/ContentAddress.h"
#include "containers/StringMap.h"
#include "platform/log/Log.h"

#ifndef BENCH_TABLE_DIR
#define BENCH_TABLE_DIR CLIENT_CONTENT_DIR
#endif

namespace {

struct TableSet {
    std::vector<std::string> texts;  // in load order
    size_t bytes = 0;
};

const TableSet& Tables() {
    static const TableSet set = [] {
        TableSet s;
        for (const auto& table : Config::ConfigLoader::Tables()) {
            std::string text, error;
            if (!Platform::Content::ReadAsset(BENCH_TABLE_DIR, table.address, 256u << 20, text, error)) {
                std::fprintf(stderr, "cannot read %s: %s\n", std::string(table.address).c_str(), error.c_str());
                std::exit(1);
            }
            s.bytes += text.size();
            s.texts.push_back(std::move(text));
        }
        return s;
    }();
    return set;
}

using Managers = std::vector<std::unique_ptr<Config::IConfigTable>>;

Managers ParseAll() {
    Managers managers;
    const auto entries = Config::ConfigLoader::Tables();
    managers.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        managers.push_back(entries[i].create());
        managers.back()->ProcessCSV(Tables().texts[i]);
    }
    return managers;
}

size_t SplitAll() {
    size_t cells = 0;
    std::vector<std::string_view> row;
    for (const std::string& text : Tables().texts) {
        Config::TableText::ForEachLine(text, [&](size_t, std::string_view line) {
            Config::TableText::SplitCells(line, row);
            cells += row.size();
            benchmark::DoNotOptimize(row.data());
        });
    }
    return cells;
}

// The same split, keeping every cell as its own string (one string list per line), as a plain
// text-splitting reader would hand the cells on.
size_t SplitAllOwned() {
    size_t cells = 0;
    std::vector<std::string_view> row;
    std::vector<std::vector<std::string>> lines;
    for (const std::string& text : Tables().texts) {
        lines.clear();
        Config::TableText::ForEachLine(text, [&](size_t, std::string_view line) {
            Config::TableText::SplitCells(line, row);
            lines.emplace_back(row.begin(), row.end());
            cells += row.size();
        });
        benchmark::DoNotOptimize(lines.data());
    }
    return cells;
}

void BM_FullParse(benchmark::State& state) {
    Managers previous;
    for (auto _ : state) {
        Managers managers = ParseAll();
        benchmark::DoNotOptimize(managers.data());
        state.PauseTiming();
        previous = std::move(managers);  // the old set is freed outside the timing
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Tables().bytes));
}
BENCHMARK(BM_FullParse)->Unit(benchmark::kMillisecond);

void BM_SplitOnly(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SplitAll());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Tables().bytes));
}
BENCHMARK(BM_SplitOnly)->Unit(benchmark::kMillisecond);

void BM_SplitOwned(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SplitAllOwned());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Tables().bytes));
}
BENCHMARK(BM_SplitOwned)->Unit(benchmark::kMillisecond);

template <typename F>
double Millis(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double MBps(double ms) { return Tables().bytes / 1e6 / (ms / 1e3); }

}  // namespace

int main(int argc, char** argv) {
    const TableSet& set = Tables();
    // DATA_BENCH_PER_TABLE=1: the first load table by table instead (time and new interned keys).
    if (std::getenv("DATA_BENCH_PER_TABLE")) {
        Managers managers;
        const auto entries = Config::ConfigLoader::Tables();
        for (size_t i = 0; i < entries.size(); ++i) {
            managers.push_back(entries[i].create());
            const int32_t before = Qk::StringMap::instance().count();
            double ms = Millis([&] { managers.back()->ProcessCSV(set.texts[i]); });
            std::printf("  %-32s %7.2f ms  %6.1f MB/s  %6d new keys\n", std::string(entries[i].className).c_str(), ms,
                        set.texts[i].size() / 1e6 / (ms / 1e3), Qk::StringMap::instance().count() - before);
        }
        return 0;
    }
    size_t logged = 0;
    double cold = 0;
    {
        // The first load of the process: every address and key is interned for the first time.
        Platform::LogCapture capture(false);
        Managers managers;
        cold = Millis([&] { managers = ParseAll(); });
        logged = capture.entries().size();
    }
    double warm = 1e300, split = 1e300, owned = 1e300;
    for (int i = 0; i < 15; ++i) {
        Managers managers;
        warm = std::min(warm, Millis([&] { managers = ParseAll(); }));
        split = std::min(split, Millis([] { benchmark::DoNotOptimize(SplitAll()); }));
        owned = std::min(owned, Millis([] { benchmark::DoNotOptimize(SplitAllOwned()); }));
    }
    std::printf("tables: 32 x 5000 rows, %.1f MB; lines logged while parsing: %zu\n", set.bytes / 1e6, logged);
    std::printf("full parse, first load : %8.2f ms  %7.1f MB/s  ratio to split %.2fx\n", cold, MBps(cold), cold / split);
    std::printf("full parse, later loads: %8.2f ms  %7.1f MB/s  ratio to split %.2fx\n", warm, MBps(warm), warm / split);
    std::printf("split into cells only  : %8.2f ms  %7.1f MB/s  (cells as views into the text)\n", split, MBps(split));
    std::printf("split into cell strings: %8.2f ms  %7.1f MB/s  full parse / this: first %.2fx, later %.2fx\n",
                owned, MBps(owned), cold / owned, warm / owned);
    std::printf("goal within 3x of split: %s; goal whole set under 50 ms: %s\n", cold / split <= 3.0 ? "met" : "MISSED",
                cold < 50.0 ? "met" : "MISSED");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
