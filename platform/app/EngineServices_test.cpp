/*
 * Checks that an Engine wired by InstallEngineServices drives content loads, quitting and the
 * frame rate from its own ticks. The fixture puts a real folder provider behind ContentSystem, and
 * the tests advance frames only through Tick or Run, so the frame numbers they expect are exact.
 * Application, ContentSystem and PlayerPrefs are reached through static calls, so the fixture
 * resets them around each test to keep one from affecting the next.
 */
#include "platform/app/EngineServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/content/ContentSystem.h"
#include "platform/content/FolderContentProvider.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/routine/Routine.h"
#include "platform/time/Time.h"
#include "testing/TempFolder.h"

namespace Platform {
namespace {

using Content::ContentSystem;
using Content::FolderContentProvider;
using Content::TextAssetRequestPtr;

class EngineServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Application::ResetForTests();
        std::filesystem::create_directories(tmp_ / "Config");
        std::ofstream(tmp_ / "Config/CardConfig.txt") << "ID\tName\n";
        provider_ = std::make_shared<FolderContentProvider>(tmp_.path());
        ContentSystem::SetProvider(provider_);
        InstallEngineServices(engine_);
    }
    void TearDown() override {
        ContentSystem::SetProvider(nullptr);
        PlayerPrefs::SetStore(nullptr);
        Application::ResetForTests();
    }

    // Declared first so that it is destroyed last, after the engine and the provider that reads
    // from this folder.
    TempFolder tmp_{"services"};
    std::shared_ptr<FolderContentProvider> provider_;
    Engine engine_;
};

// The address is taken by value so the coroutine frame keeps its own copy across the suspension;
// frames and text are references, so the caller's variables must live until the routine ends.
Routine AwaitText(std::string address, std::vector<long>& frames, std::string& text) {
    frames.push_back(Time::frameCount());
    TextAssetRequestPtr request = ContentSystem::LoadTextAsync(address);
    co_await request;
    frames.push_back(Time::frameCount());
    text = request->text();
    ContentSystem::Release(request);
}

TEST_F(EngineServicesTest, ARoutineAwaitingATextAssetResumesTheNextFrame) {
    RoutineHost host;
    std::vector<long> frames;
    std::string text;
    engine_.Tick(0.016);  // frame 1
    host.StartRoutine(AwaitText("Config/CardConfig", frames, text));
    engine_.Tick(0.016);  // frame 2: pumped at frame start, resumed in the routine phase
    EXPECT_EQ(frames, (std::vector<long>{1, 2}));
    EXPECT_EQ(text, "ID\tName\n");
    EXPECT_EQ(provider_->referenceCount("Config/CardConfig"), 0);
}

TEST_F(EngineServicesTest, QuitDuringAFrameStopsTheEngineAndShutsTheApplicationDown) {
    auto prefs = std::make_shared<MemoryPreferenceStore>();
    PlayerPrefs::SetStore(prefs);
    std::vector<std::string> seen;
    Application::AddQuittingListener([&] { seen.push_back("quitting"); });
    Application::AddUnloadingListener([&] { seen.push_back("unloading"); });
    // The frame that asks to quit still counts, so Run returns 2 instead of the 10 it was allowed.
    engine_.AddPhaseHook(FramePhase::Update, [] {
        if (Time::frameCount() == 2) Application::Quit();
    });
    const long frames = engine_.Run(10);
    EXPECT_EQ(frames, 2);
    EXPECT_TRUE(engine_.quitRequested());
    EXPECT_EQ(seen, (std::vector<std::string>{"quitting", "unloading"}));
}

TEST_F(EngineServicesTest, TargetFrameRateFollowsTheApplication) {
    EXPECT_EQ(engine_.effectiveFrameRate(), Application::effectiveFrameRate());
    Application::SetTargetFrameRate(30);
    // The engine's own rate is compared only after a tick, which is when the services can carry
    // the new value over.
    engine_.Tick(0.016);
    EXPECT_EQ(engine_.targetFrameRate(), 30);
}

}  // namespace
}  // namespace Platform
