// Allocations per frame of running routines once warm. A frame like a battle's: long-lived
// routines that wait on conditions (predicates capturing a few references) and frames, plus
// routines started every frame that run a nested child and end (as the playback loop starts one
// per played command). Run with the frame pool (platform/routine/FramePool.h) and without it
// (its plain path), the two taking turns for the time ratio.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/common/TakingTurns.h"

#include "bench/common/CountingNew.h"
#include "platform/core/Engine.h"
#include "platform/routine/FramePool.h"

namespace {

using namespace Platform;

constexpr int kWaiting = 200;    // long-lived routines, each re-awaiting a condition
constexpr int kStarted = 8;      // routines started per frame
constexpr int kWarmFrames = 64;  // frames before counting
constexpr double kDt = 1.0 / 60.0;

long long g_sink = 0;

Routine Waiter(const long& frame, long long& sink, int id) {
    for (;;) {
        // Three references: more than a std::function keeps inline.
        co_await WaitUntil([&frame, &sink, id] { return (frame + id) % 2 == 0 || sink < 0; });
        g_sink += id;
        co_await NextFrame();
    }
}

Routine Child(long long& sink) {
    sink += 1;
    co_await NextFrame();
}

Routine Step(long long& sink, int id) {
    co_await Child(sink);
    co_await WaitForSeconds(0);
    sink += id;
}

struct BattleLikeFrame {
    Engine engine;
    RoutineHost host;
    long frame = 0;
    BattleLikeFrame() {
        for (int i = 0; i < kWaiting; ++i) host.StartRoutine(Waiter(frame, g_sink, i));
        for (int i = 0; i < kWarmFrames; ++i) Tick();
    }
    void Tick() {
        ++frame;
        for (int i = 0; i < kStarted; ++i) host.StartRoutine(Step(g_sink, i));
        engine.Tick(kDt);
    }
};

size_t g_allocationsPerFrame[2] = {0, 0};  // pooled, plain
constexpr int kFramesPerTurn = 64;

// Allocations per warm frame with the pool on or off.
void RoutineFrame(benchmark::State& state, bool pooled) {
    Platform::detail::FramePool::SetEnabled(pooled);
    BattleLikeFrame scene;
    const size_t before = Bench::Allocations();
    long frames = 0;
    for (auto _ : state) {
        scene.Tick();
        ++frames;
    }
    const size_t perFrame = (Bench::Allocations() - before) / size_t(frames ? frames : 1);
    g_allocationsPerFrame[pooled ? 0 : 1] = perFrame;
    state.counters["allocations/frame"] = double(perFrame);
    benchmark::DoNotOptimize(g_sink);
    Platform::detail::FramePool::SetEnabled(true);
}
BENCHMARK_CAPTURE(RoutineFrame, pooled, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RoutineFrame, plain, false)->Unit(benchmark::kMicrosecond);

double g_ratio = 0;

// The two paths taking turns on one scene: the time per frame of each and their ratio.
void PooledAgainstPlain(benchmark::State& state) {
    BattleLikeFrame scene;
    Bench::TakingTurns turns(2);
    for (auto _ : state) {
        turns.Round([&](size_t path) {
            Platform::detail::FramePool::SetEnabled(path == 0);
            turns.Time(path, kFramesPerTurn, [&] {
                for (int i = 0; i < kFramesPerTurn; ++i) scene.Tick();
            });
        });
    }
    Platform::detail::FramePool::SetEnabled(true);
    turns.ReportTwo(state, "frame", "pooled", "plain");
    g_ratio = turns.Median(0) / turns.Median(1);
}
BENCHMARK(PooledAgainstPlain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf(
        "allocations per warm frame (%d waiting routines, %d started per frame): pooled %zu, "
        "plain %zu\n",
        kWaiting, kStarted, g_allocationsPerFrame[0], g_allocationsPerFrame[1]);
    std::printf("time per frame pooled/plain: %.2f\n", g_ratio);
    benchmark::Shutdown();
    return 0;
}
