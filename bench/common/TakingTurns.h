#pragma once
// Times several paths that take turns inside one benchmark, each turn on its own clock, and gives
// each path's median time per item. Benchmarks run seconds apart, and on a shared machine the
// speed of a core drifts by more than the differences sought; taking turns cancels the drift.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace Bench {

class TakingTurns {
  public:
    explicit TakingTurns(size_t paths) : times_(paths) {}

    // Runs `turn` once as path `path`, which handles `items` items in it.
    template <typename Turn>
    void Time(size_t path, double items, Turn&& turn) {
        const auto start = std::chrono::steady_clock::now();
        turn();
        const std::chrono::duration<double, std::nano> spent =
            std::chrono::steady_clock::now() - start;
        times_[path].push_back(spent.count() / items);
    }

    // The median nanoseconds per item of path `path` over its turns (0 before any).
    double Median(size_t path) {
        std::vector<double>& t = times_[path];
        if (t.empty()) return 0;
        std::nth_element(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(t.size() / 2), t.end());
        return t[t.size() / 2];
    }

  private:
    std::vector<std::vector<double>> times_;
};

}  // namespace Bench
