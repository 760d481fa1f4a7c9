#pragma once
// Times several paths that take turns inside one benchmark, each turn on its own clock, and gives
// each path's median time per item. Benchmarks run seconds apart, and on a shared machine the
// speed of a core drifts by more than the differences sought; taking turns cancels the drift.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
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

    // One round: `turn(path)` for every path, each round starting one path later than the one
    // before, so that no path always runs first.
    template <typename Turn>
    void Round(Turn&& turn) {
        for (size_t k = 0; k < times_.size(); ++k) turn((first_ + k) % times_.size());
        first_ = (first_ + 1) % times_.size();
    }

    // The median nanoseconds per item of path `path` over its turns (0 before any).
    double Median(size_t path) {
        std::vector<double>& t = times_[path];
        if (t.empty()) return 0;
        std::nth_element(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(t.size() / 2), t.end());
        return t[t.size() / 2];
    }

    // The counters of two paths compared: "<what> <a> ns", "<what> <b> ns" and "<what> <a>/<b>".
    template <typename State>
    void ReportTwo(State& state, const std::string& what, const std::string& a,
                   const std::string& b) {
        const double first = Median(0), second = Median(1);
        state.counters[what + " " + a + " ns"] = first;
        state.counters[what + " " + b + " ns"] = second;
        state.counters[what + " " + a + "/" + b] = first / second;
    }

  private:
    std::vector<std::vector<double>> times_;
    size_t first_ = 0;
};

}  // namespace Bench
