// The performer manager's start-up and shut-down: the order of the scene calls, pools kept for
// the battle and freed after it, and art that fails to load not holding up the start.
#include "battle/presentation/BattlePerformerManager.h"

#include <gtest/gtest.h>

#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "battle/presentation/PresentationPorts.h"
#include "platform/core/Engine.h"
#include "shell/ui/UiSupport_testutil.h"
#include "shell/ui/pools/PoolResProcessor.h"

namespace Battle::Presentation {
namespace {

struct SceneLog : IPresentationPorts {
    std::vector<std::string> log;
    Platform::Routine InitSceneAndHud() override {
        log.push_back("hud");
        return IPresentationPorts::InitSceneAndHud();
    }
    void InitTemplateData() override { log.push_back("templates"); }
    void PreHeatAnimations(int copies) override {
        log.push_back("clips:" + std::to_string(copies));
    }
    void DisableHud() override { log.push_back("hud:off"); }
    void LeaveBattleWindows() override { log.push_back("windows"); }
    void ClearAnimations() override { log.push_back("clips:clear"); }
};

class PerformerManagerTest : public UI::Testing::ContentFixture {
  protected:
    Battle::Testing::BattleTables tables;
};

TEST_F(PerformerManagerTest, StartsWithoutWaitingForFailedArtAndFreesThePoolsAfter) {
    const auto& strings = Qk::StringMap::instance();
    content->AddFailing(strings.GetValue(tables.cards.dataIdMap().Find(1001)->ArtResourceIndex));
    content->Add(BattlePerformerManager::CARD_BACK_TEMPLATE, R"({"name": "Back"})", 3);
    content->Add(BattlePerformerManager::LOADING_CARD_TEMPLATE, R"({"name": "Loading"})");
    auto scene = std::make_shared<SceneLog>();
    PresentationPorts::Install(scene);
    Platform::RoutineHost host;
    BattlePerformerManager manager;
    Platform::RoutineHandle start = host.StartRoutine(manager.OnInit({1001, 4242}));
    // The card back takes three frames: polled at once, then every half second.
    for (int i = 0; i < 4; ++i) engine.Tick(0.1);
    EXPECT_TRUE(start.isRunning());
    for (int i = 0; i < 5; ++i) engine.Tick(0.1);
    EXPECT_TRUE(start.isDone());
    EXPECT_EQ(scene->log, (std::vector<std::string>{"hud", "templates", "clips:64"}));
    ASSERT_NE(manager.previewCardArray, nullptr);
    ASSERT_NE(manager.keepEffectArray, nullptr);
    EXPECT_FALSE(UI::PoolResProcessor::s_IsFreeRes);
    EXPECT_FALSE(UI::PoolResProcessor::s_IsFreePoolObject);

    Platform::RoutineHandle exit = host.StartRoutine(manager.OnExit(true));
    EXPECT_TRUE(UI::PoolResProcessor::s_IsFreeRes);
    EXPECT_TRUE(UI::PoolResProcessor::s_IsFreePoolObject);
    for (int i = 0; i < 9; ++i) engine.Tick(0.1);
    EXPECT_TRUE(exit.isRunning());  // the shut-down waits one second
    for (int i = 0; i < 3; ++i) engine.Tick(0.1);
    EXPECT_TRUE(exit.isDone());
    EXPECT_EQ(scene->log.back(), "clips:clear");
    PresentationPorts::Reset();
}

}  // namespace
}  // namespace Battle::Presentation
