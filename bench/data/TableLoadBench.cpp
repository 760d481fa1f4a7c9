// The whole set of 32 data tables, generated at 5,000 rows each (gen_tables.py), parsed as the
// loader parses them (create each manager in load order, ProcessCSV, post-processing, completion)
// against merely cutting the same texts into lines and cells. Prints MB/s of both and the ratio,
// for the first load of a process (every address interned anew, measured in fresh child
// processes) and for later ones.
//
// Goals: the full parse within 3x of the split, and the whole set in under 50 ms; both are judged
// for the first load and for later ones. The split is the one the parser itself uses (the cells as
// views, nothing stored), so the ratio is the cost of everything the parse does beyond cutting.
// The later loads find every string already interned, in the order the first load interned them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "containers/StringMap.h"
#include "data/tables/ConfigLoader.h"
#include "data/tables/TableText.h"
#include "platform/content/ContentAddress.h"
#include "platform/log/Log.h"

#ifndef BENCH_TABLE_DIR
#define BENCH_TABLE_DIR CLIENT_CONTENT_DIR
#endif

// Counts what the parse asks of the heap (operator new only; containers and strings use it). The
// replacements pair malloc with free, which GCC cannot see through once they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
size_t g_allocations = 0;
size_t g_allocatedBytes = 0;
}  // namespace

void* operator new(size_t size) {
    ++g_allocations;
    g_allocatedBytes += size;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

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
            if (!Platform::Content::ReadAsset(BENCH_TABLE_DIR, table.address, 256u << 20, text,
                                              error)) {
                std::fprintf(stderr, "cannot read %s: %s\n", std::string(table.address).c_str(),
                             error.c_str());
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

size_t SplitText(std::string_view text) {
    size_t cells = 0;
    static std::vector<std::string_view> row;
    Config::TableText::ForEachLine(text, [&](size_t, std::string_view line) {
        Config::TableText::SplitCells(line, row);
        cells += row.size();
        benchmark::DoNotOptimize(row.data());
    });
    return cells;
}

size_t SplitAll() {
    size_t cells = 0;
    for (const std::string& text : Tables().texts) cells += SplitText(text);
    return cells;
}

// The split as the parser did it before its splitter looked at sixteen bytes at a time: one memchr
// per cell. For reference only; the ratios are taken to the parser's own splitter.
size_t SplitAllMemchr() {
    size_t cells = 0;
    std::vector<std::string_view> row;
    for (const std::string& text : Tables().texts) {
        Config::TableText::ForEachLine(text, [&](size_t, std::string_view line) {
            row.clear();
            const char* p = line.data();
            const char* const end = p + line.size();
            while (true) {
                const char* tab = p == end ? nullptr
                                           : static_cast<const char*>(std::memchr(
                                                 p, '\t', static_cast<size_t>(end - p)));
                row.emplace_back(p, (tab ? tab : end) - p);
                if (!tab) break;
                p = tab + 1;
            }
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
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double MBps(double ms) {
    return Tables().bytes / 1e6 / (ms / 1e3);
}

struct FirstLoad {
    double ms = 0;
    double freshMemoryMs = 0;  // writing as many bytes of never-used memory as the load asked for
    size_t logged = 0, allocations = 0, bytes = 0;
    long pageFaults =
        0;  // the kernel mapping a page for the load (first touch of new memory, code)
    int32_t keys = 0;
};

// The first load of a process: every string is interned anew and every row lands in memory the
// process never used before.
FirstLoad MeasureFirstLoad() {
    FirstLoad f;
    Platform::LogCapture capture(false);
    Managers managers;
    const size_t allocations = g_allocations, bytes = g_allocatedBytes;
    const int32_t keys = Qk::StringMap::instance().count();
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    f.ms = Millis([&] { managers = ParseAll(); });
    getrusage(RUSAGE_SELF, &after);
    f.pageFaults = (after.ru_minflt + after.ru_majflt) - (before.ru_minflt + before.ru_majflt);
    f.allocations = g_allocations - allocations;
    f.bytes = g_allocatedBytes - bytes;
    f.keys = Qk::StringMap::instance().count() - keys;
    f.logged = capture.entries().size();
    // What the kernel alone costs for that much new memory: one write per page of a fresh block.
    f.freshMemoryMs = Millis([&] {
        std::unique_ptr<char[]> fresh(new char[f.bytes]);
        for (size_t i = 0; i < f.bytes; i += 4096) fresh[i] = 1;
        benchmark::DoNotOptimize(fresh.get());
    });
    return f;
}

// `runs` first loads, each in a child process of its own forked before this one parsed anything
// (the texts are already read); in this process once when no child can be started.
std::vector<FirstLoad> FirstLoads(int runs) {
    std::vector<FirstLoad> out;
    for (int i = 0; i < runs; ++i) {
        int fds[2];
        if (pipe(fds) != 0) break;
        std::fflush(stdout);
        const pid_t child = fork();
        if (child < 0) {
            close(fds[0]);
            close(fds[1]);
            break;
        }
        if (child == 0) {
            close(fds[0]);
            const FirstLoad f = MeasureFirstLoad();
            const bool sent = write(fds[1], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
            _exit(sent ? 0 : 1);
        }
        close(fds[1]);
        FirstLoad f;
        const bool received = read(fds[0], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (received) out.push_back(f);
    }
    if (out.empty()) out.push_back(MeasureFirstLoad());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const TableSet& set = Tables();
    // DATA_BENCH_PER_TABLE=1: table by table instead: the first load (with the strings it interned
    // and its heap use), the best later load and the split of the same text.
    if (std::getenv("DATA_BENCH_PER_TABLE")) {
        const auto entries = Config::ConfigLoader::Tables();
        struct Figures {
            double cold = 0, warm = 1e300, split = 1e300;
            int32_t keys = 0;
            size_t allocations = 0, bytes = 0;
        };
        std::vector<Figures> figures(entries.size());
        for (int round = 0; round < 8; ++round) {
            Managers managers;
            for (size_t i = 0; i < entries.size(); ++i) {
                Figures& f = figures[i];
                managers.push_back(entries[i].create());
                const int32_t before = Qk::StringMap::instance().count();
                const size_t allocations = g_allocations, bytes = g_allocatedBytes;
                const double ms = Millis([&] { managers.back()->ProcessCSV(set.texts[i]); });
                f.split = std::min(
                    f.split, Millis([&] { benchmark::DoNotOptimize(SplitText(set.texts[i])); }));
                if (round > 0) {
                    f.warm = std::min(f.warm, ms);
                    continue;
                }
                f.cold = ms;
                f.keys = Qk::StringMap::instance().count() - before;
                f.allocations = g_allocations - allocations;
                f.bytes = g_allocatedBytes - bytes;
            }
        }
        std::printf("  %-32s %8s %8s %8s %6s %7s %8s %7s\n", "table (first load: keys, heap)",
                    "first", "later", "split", "ratio", "keys", "allocs", "MB");
        for (size_t i = 0; i < entries.size(); ++i) {
            const Figures& f = figures[i];
            std::printf("  %-32s %8.2f %8.2f %8.2f %5.1fx %7d %8zu %7.2f\n",
                        std::string(entries[i].className).c_str(), f.cold, f.warm, f.split,
                        f.warm / f.split, f.keys, f.allocations, f.bytes / 1e6);
        }
        return 0;
    }
    // DATA_BENCH_FIRST=1: one first load in this very process (no child), for a profiler or perf
    // stat; prints its figures only.
    if (std::getenv("DATA_BENCH_FIRST")) {
        const FirstLoad f = MeasureFirstLoad();
        std::printf(
            "first load in this process: %.2f ms %.1f MB/s; heap %zu allocations, %.1f MB; %d "
            "strings interned;"
            " %ld page faults; fresh memory alone %.2f ms\n",
            f.ms, MBps(f.ms), f.allocations, f.bytes / 1e6, f.keys, f.pageFaults, f.freshMemoryMs);
        return 0;
    }
    // DATA_BENCH_PROFILE=n: n full parses and nothing else, for a profiler; with
    // DATA_BENCH_ONLY=<manager class>, n parses of that table alone.
    if (const char* runs = std::getenv("DATA_BENCH_PROFILE")) {
        const char* only = std::getenv("DATA_BENCH_ONLY");
        const auto entries = Config::ConfigLoader::Tables();
        for (int i = std::atoi(runs); i > 0; --i) {
            if (!only) {
                benchmark::DoNotOptimize(ParseAll().data());
                continue;
            }
            for (size_t t = 0; t < entries.size(); ++t) {
                if (entries[t].className != only) continue;
                auto manager = entries[t].create();
                manager->ProcessCSV(set.texts[t]);
            }
        }
        return 0;
    }
    // Best of 15 for the later loads and the splits; the set parsed last is freed outside the
    // timing.
    double warm = 1e300, split = 1e300, owned = 1e300, memchrSplit = 1e300;
    std::vector<FirstLoad> firsts = FirstLoads(7);  // before this process interns anything itself
    for (int i = 0; i < 15; ++i) {
        Managers managers;
        warm = std::min(warm, Millis([&] { managers = ParseAll(); }));
        split = std::min(split, Millis([] { benchmark::DoNotOptimize(SplitAll()); }));
        owned = std::min(owned, Millis([] { benchmark::DoNotOptimize(SplitAllOwned()); }));
        memchrSplit =
            std::min(memchrSplit, Millis([] { benchmark::DoNotOptimize(SplitAllMemchr()); }));
    }
    std::sort(firsts.begin(), firsts.end(),
              [](const FirstLoad& a, const FirstLoad& b) { return a.ms < b.ms; });
    const FirstLoad& first = firsts[firsts.size() / 2];
    const double cold = first.ms;
    std::printf("tables: %zu x 5000 rows, %.1f MB, %zu cells\n", set.texts.size(), set.bytes / 1e6,
                SplitAll());
    std::printf(
        "split into cells          : %8.2f ms %7.1f MB/s  (the parser's own splitter, cells as "
        "views)\n",
        split, MBps(split));
    std::printf(
        "split into cell strings   : %8.2f ms %7.1f MB/s  (every cell copied into a string of its "
        "own)\n",
        owned, MBps(owned));
    std::printf(
        "split, memchr per cell    : %8.2f ms %7.1f MB/s  (the earlier splitter, for reference: "
        "later loads"
        " %.2fx of it)\n",
        memchrSplit, MBps(memchrSplit), warm / memchrSplit);
    std::printf(
        "full parse, first load    : %8.2f ms %7.1f MB/s  ratio to split %5.2fx  (median of %zu "
        "fresh processes,"
        " best %.2f ms)\n",
        cold, MBps(cold), cold / split, firsts.size(), firsts.front().ms);
    std::printf("  heap %zu allocations, %.1f MB; %d strings interned; %zu lines logged\n",
                first.allocations, first.bytes / 1e6, first.keys, first.logged);
    std::printf("  %ld page faults (a new page of memory, or of code, mapped on its first use)\n",
                first.pageFaults);
    std::printf(
        "  for comparison, first writes to that much never-used memory alone take %.2f ms\n",
        first.freshMemoryMs);
    std::printf(
        "full parse, later loads   : %8.2f ms %7.1f MB/s  ratio to split %5.2fx  (best of 15, "
        "strings known)\n",
        warm, MBps(warm), warm / split);
    auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    std::printf("goal full parse within 3x of the split: first load %s, later loads %s\n",
                verdict(cold <= 3 * split), verdict(warm <= 3 * split));
    std::printf("goal whole set under 50 ms            : first load %s, later loads %s\n",
                verdict(cold < 50), verdict(warm < 50));
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
