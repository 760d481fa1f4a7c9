// Headless cold start of the client: from process start to the login state entered with all 32
// tables loaded (the shipped content), frames ticked back to back at a frame time of 1/30 s.
// Prints the time of each start-up step, the frames it took and the peak resident size.
//
// Goals: under 200 ms and under 100 MB resident. The first run of the process is the cold one
// (printed before the benchmark table); the benchmark then repeats the start in the same process
// with the tables unloaded in between (warm caches, strings already interned).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/CompositionRoot.h"
#include "data/tables/ConfigLoader.h"
#include "platform/app/Application.h"
#include "platform/app/EngineServices.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "shell/GameRoot.h"
#include "shell/login/LoginState.h"
#include "testing/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kProcessStart = Clock::now();  // static initialisation: process start

double MsSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

double PeakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

struct ColdStart {
    std::array<double, 6> stepEndMs{};  // since the start, at the end of steps 1 to 5
    double loginMs = 0;                 // login state entered, tables loaded
    long frames = 0;
    bool ok = false;
};

ColdStart RunColdStart(Clock::time_point from) {
    ColdStart result;
    Platform::TempFolder folder("coldstart");
    Platform::Application::ResetForTests();
    Platform::Application::SetPersistentDataPath(folder.str());
    Platform::PlayerPrefs::SetStore(std::make_shared<Platform::MemoryPreferenceStore>());
    Game::GameRoot::mIsInternalUpdate = false;
    {
        Platform::Engine engine;
        Platform::InstallEngineServices(engine);
        Game::GameRoot::SetStartupStepObserver(
            [&](int step) { result.stepEndMs[static_cast<size_t>(step)] = MsSince(from); });
        Game::GameRoot* root = App::BuildClient();
        for (; result.frames < 1000; ++result.frames) {
            // The login logic exists once the first entry has loaded every table.
            if (Login::LoginState::Current() && root->pendingStateChanges() == 0) {
                result.ok = true;
                break;
            }
            engine.Tick(1.0 / 30.0);
        }
        result.loginMs = MsSince(from);
        Game::GameRoot::SetStartupStepObserver(nullptr);
        root->OnApplicationQuit();
    }
    Config::ConfigLoader::Unload();
    Platform::PlayerPrefs::SetStore(nullptr);
    Platform::Application::ResetForTests();
    return result;
}

void Print(const char* title, const ColdStart& r) {
    std::printf(
        "%s: login state entered with all tables loaded after %.1f ms (goal < 200 ms), %ld "
        "frames%s\n",
        title, r.loginMs, r.frames, r.ok ? "" : " -- NOT REACHED");
    double previous = 0;
    for (int step = 1; step <= 5; ++step) {
        std::printf("  step %d ends at %7.2f ms (%6.2f ms)\n", step,
                    r.stepEndMs[static_cast<size_t>(step)],
                    r.stepEndMs[static_cast<size_t>(step)] - previous);
        previous = r.stepEndMs[static_cast<size_t>(step)];
    }
    std::printf("  login entry and table load: %6.2f ms\n", r.loginMs - previous);
    std::printf("  peak resident size: %.1f MB (goal < 100 MB)\n", PeakResidentMB());
}

void BM_ColdStart(benchmark::State& state) {
    ColdStart last;
    for (auto _ : state) last = RunColdStart(Clock::now());
    state.counters["login_ms"] = last.loginMs;
    state.counters["frames"] = static_cast<double>(last.frames);
    state.counters["peak_rss_MB"] = PeakResidentMB();
    if (!last.ok) state.SkipWithError("the login state was not reached");
}
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    Platform::LogCapture quiet;  // start-up's log lines stay out of the figures
    Print("cold start (process start)", RunColdStart(kProcessStart));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
