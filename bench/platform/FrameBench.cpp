// One engine frame of a scene with 10,000 objects (each with an Update component) and 1,000
// running routines, against a plain loop over the same callbacks. After the runs it prints the
// engine's overhead per object and per routine (engine time minus plain time, divided by count).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace {

using namespace Platform;

constexpr int kObjects = 10'000;
constexpr int kRoutines = 1'000;
constexpr double kDt = 1.0 / 60.0;

long long g_sink = 0;

class Mover : public Component {
  public:
    void Update() override { g_sink += ++ticks; }
    long long ticks = 0;
};

class Host : public Component {};

Routine Counter(long long& n) {
    for (;;) {
        g_sink += ++n;
        co_await NextFrame();
    }
}

struct Scene {
    Engine engine;
    std::vector<long long> counts = std::vector<long long>(kRoutines, 0);
    Scene(int objects, int routines) {
        for (int i = 0; i < objects; ++i) GameObject::Create("obj")->AddComponent<Mover>();
        auto* host = GameObject::Create("host")->AddComponent<Host>();
        for (int i = 0; i < routines; ++i) host->StartRoutine(Counter(counts[i]));
        engine.Tick(kDt);  // wake and start everything
    }
};

void EngineFrame(benchmark::State& state, int objects, int routines) {
    Scene scene(objects, routines);
    for (auto _ : state) {
        scene.engine.Tick(kDt);
    }
    benchmark::DoNotOptimize(g_sink);
    state.counters["objects"] = objects;
    state.counters["routines"] = routines;
}

// The same callbacks without the engine: a virtual Update per object and a callback per routine.
void PlainLoop(benchmark::State& state, int objects, int routines) {
    std::vector<std::unique_ptr<Mover>> movers;
    for (int i = 0; i < objects; ++i) movers.push_back(std::make_unique<Mover>());
    std::vector<Mover*> list;
    for (auto& m : movers) list.push_back(m.get());
    std::vector<long long> counts(routines, 0);
    std::vector<std::function<void()>> steps;
    for (int i = 0; i < routines; ++i) steps.emplace_back([&counts, i] { g_sink += ++counts[i]; });
    for (auto _ : state) {
        for (Mover* m : list) m->Update();  // virtual, as the engine calls it
        for (auto& s : steps) s();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(g_sink);
}

BENCHMARK_CAPTURE(EngineFrame, full, kObjects, kRoutines)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlainLoop, full, kObjects, kRoutines)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EngineFrame, objects, kObjects, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlainLoop, objects, kObjects, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EngineFrame, routines, 0, kRoutines)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlainLoop, routines, 0, kRoutines)->Unit(benchmark::kMicrosecond);

// Keeps the time per iteration of every run for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> nsPerIteration;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.iterations > 0 && r.run_type == Run::RT_Iteration)
                nsPerIteration[r.benchmark_name()] =
                    r.GetAdjustedRealTime() * 1000.0;  // unit is µs
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.nsPerIteration;
    auto get = [&](const char* name) {
        auto it = t.find(name);
        return it == t.end() ? -1.0 : it->second;
    };
    const double eo = get("EngineFrame/objects"), po = get("PlainLoop/objects");
    const double er = get("EngineFrame/routines"), pr = get("PlainLoop/routines");
    const double ef = get("EngineFrame/full"), pf = get("PlainLoop/full");
    if (eo >= 0 && po >= 0)
        std::printf(
            "engine overhead per object:  %.2f ns (frame %.1f us vs plain %.1f us, %d objects)\n",
            (eo - po) / kObjects, eo / 1000, po / 1000, kObjects);
    if (er >= 0 && pr >= 0)
        std::printf(
            "engine overhead per routine: %.2f ns (frame %.1f us vs plain %.1f us, %d routines)\n",
            (er - pr) / kRoutines, er / 1000, pr / 1000, kRoutines);
    if (ef >= 0 && pf >= 0)
        std::printf("whole frame: engine %.1f us, plain loop %.1f us\n", ef / 1000, pf / 1000);
    benchmark::Shutdown();
    return 0;
}
