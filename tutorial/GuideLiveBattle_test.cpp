// The first battle's guide rows on a live battle board (the client's battle scene and battle
// screen template), played by the tutorial system from the shipped tables: the game start's two
// bubbles show and hide after their seconds while the raising step waits; a drawn card gets the
// guide hand moving to zone 0 until the placed card hides it.
#include <gtest/gtest.h>

#include <functional>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/playback/PlaybackCommon.h"
#include "battle/presentation/views/CardPreview.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/LanguageTemplate.h"
#include "platform/core/LayerMask.h"
#include "platform/log/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render2d/WorldDrawList.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/graphics/Text.h"
#include "shell/GameRoot.h"
#include "shell/UICamera.h"
#include "testing/battle/BattleBoard.h"
#include "tutorial/GuideContent_testutil.h"
#include "tutorial/LiveBattleScreen_testutil.h"
#include "tutorial/TutorialInstall.h"
#include "tutorial/TutorialSystem.h"

namespace Tutorial {
namespace {

using E = Config::TutorialTriggerConfig::EEventType;
using TestContent::ConfigText;
namespace Helper = Battle::Presentation::BattleProcessorHelper;

Platform::Routine Raise(Platform::Routine wait, bool& done) {
    co_await std::move(wait);
    done = true;
}

class GuideLiveBattle : public ::testing::Test {
  protected:
    void SetUp() override {
        panel = TestContent::OpenBattleScreenOn(board);
        ASSERT_NE(panel, nullptr);
        triggers.ProcessCSV(ConfigText("教学触发表GuideTrigger.csv"));
        actions.ProcessCSV(ConfigText("教学动作表GuideAction.csv"));
        texts.ProcessCSV(ConfigText("语言中文简体表LanguageZhCN.csv"));
        LogicData::LogicDataManager::Create();
        InstallTutorial();
        root = Platform::GameObject::Create("GameRoot")->AddComponent<Game::GameRoot>();
        root->isRunGuide = true;
        root->CreateTutorialSystem();
        msg::GuideList guides;
        guides.add_openlist(101);
        root->tutorialSystem()->Start(guides);
    }
    void TearDown() override {
        if (root) root->ClearTutorialSystem();
    }
    void Tick() { board.Tick(0.1); }
    // Frames of 0.1 s until `done` holds (at most `frames`); -1 when it never did.
    int FramesUntil(const std::function<bool()>& done, int frames = 100) {
        for (int i = 0; i <= frames; ++i) {
            if (done()) return i;
            Tick();
        }
        return -1;
    }
    Platform::GameObject* Named(const char* name) const {
        return TestContent::NamedBelow(panel, name);
    }
    // The own card moved to zone 0 and the placement raised as the battle does; false when the
    // guide still holds the step after 20 s.
    bool PlacedInZoneZero(uint64_t card) {
        if (!board.data().MoveSelfCard(false, card, 0, -1)) return false;
        bool placed = false;
        root->StartRoutine(Raise(Helper::YieldDispatch(GameEvents::SingleParaEvent2<uint64_t, int>{
                                     E::BATTLE_CARD_PLACE_WAR_ZONE, card, 0}),
                                 placed));
        return FramesUntil([&] { return placed; }, 200) >= 0;
    }
    std::string TextOf(const char* bubble) const {
        auto* text =
            Named(bubble)->transform()->GetChild(1)->gameObject()->GetComponent<Platform::Text>();
        return text ? text->text() : "";
    }

    Battle::Testing::BattleBoard board{{CLIENT_CONTENT_DIR, {}, true}};
    Platform::LogCapture log;
    Config::TutorialTriggerTemplateManager triggers;
    Config::TutorialActionTemplateManager actions;
    Config::ZhCNLanguageTemplate texts;
    Platform::GameObject* panel = nullptr;
    Game::GameRoot* root = nullptr;
};

TEST_F(GuideLiveBattle, TheGameStartsBubblesHoldTheStepForTheirSeconds) {
    bool done = false;
    root->StartRoutine(Raise(Helper::YieldDispatch(E::BATTLE_START, 1), done));
    Platform::GameObject* own = Named("obj_chat_player");
    Platform::GameObject* other = Named("obj_chat_player_enemy");
    ASSERT_GE(FramesUntil([&] { return own->activeSelf(); }, 10), 0);
    EXPECT_EQ(TextOf("obj_chat_player"), "欢迎来到战场！把手牌拖到战区里吧。");
    // 1.5 s shown, then half a second before the opponent answers for a second.
    const int shown = FramesUntil([&] { return !own->activeSelf(); }, 30);
    EXPECT_GE(shown, 14);
    EXPECT_LE(shown, 16);
    EXPECT_FALSE(done);
    const int gap = FramesUntil([&] { return other->activeSelf(); }, 20);
    EXPECT_GE(gap, 4);
    EXPECT_LE(gap, 8);
    EXPECT_EQ(TextOf("obj_chat_player_enemy"), "来吧，让我看看你的本事！");
    EXPECT_FALSE(done);
    const int answered = FramesUntil([&] { return !other->activeSelf(); }, 20);
    EXPECT_GE(answered, 9);
    EXPECT_LE(answered, 11);
    ASSERT_GE(FramesUntil([&] { return done; }, 10), 0);
    EXPECT_FALSE(own->activeSelf() || other->activeSelf());
    EXPECT_TRUE(log.Contains("run action BATTLE_PLAYER_CHAT 32002"));
    EXPECT_TRUE(log.Contains("run action BATTLE_PLAYER_CHAT 32003"));
}

TEST_F(GuideLiveBattle, ADrawnCardGetsTheHandToZoneZeroUntilThePlacedCardHidesIt) {
    auto& data = board.data();
    const uint64_t card =
        data.AddHandCard(1011, 9901, 2, 1, 0, 0, Battle::Data::ProcessOwnerType::WAR_ZONE,
                         Battle::Data::CardRoleData::ProcessSource::RECONNECT);
    ASSERT_GE(FramesUntil([&] { return board.ViewOf(card) != nullptr; }, 30), 0);
    bool drawn = false;
    root->StartRoutine(Raise(Helper::YieldDispatch(E::BATTLE_SELF_GET_HAND_CARD, 1011), drawn));
    Platform::GameObject* hand = Named("obj_guide_hand");
    ASSERT_GE(FramesUntil([&] { return hand->activeSelf() && drawn; }, 20), 0);
    auto* tutorial = static_cast<TutorialSystem*>(root->tutorialSystem());
    const auto& context = tutorial->actionSystem().contextData().cmwzGuideContext;
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->runner->currentTween(), nullptr);
    EXPECT_EQ(context->runner->currentTween()->loops(), -1);

    // The card placed in zone 0: the hand is hidden and its loop ends.
    // The guide then points at the end-turn button and says so (its bubble stays two seconds).
    ASSERT_TRUE(PlacedInZoneZero(card));
    EXPECT_FALSE(hand->activeSelf());
    Platform::GameObject* endTurnPointer = Named("GuideHandEndTurn");
    ASSERT_NE(endTurnPointer, nullptr);
    EXPECT_TRUE(endTurnPointer->activeSelf());
    EXPECT_TRUE(log.Contains("run action SET_BATTLE_MAIN_UI_INFO 32043"));
    EXPECT_EQ(context->runner->currentTween(), nullptr);
    EXPECT_TRUE(log.Contains("run action BATTLE_HAND_CARD_TO_WARZONE_GUIDE 32007"));
    EXPECT_TRUE(log.Contains("run action SET_BATTLE_MAIN_UI_INFO 32009"));
    for (const auto& e : log.entries())
        EXPECT_EQ(e.text.find("找不到目标"), std::string::npos) << e.text;
}

// The drag step: the guide dims the board and lifts the cards (the one it points at among them)
// and the target zone
// above the dim; in the frame (an interface camera as the client's) the lifted card and zone are
// drawn after the dim, by the scene's guide camera, and the rest of the board before it. The
// card placed, both go back under it.
TEST_F(GuideLiveBattle, TheDragStepDimsTheBoardWithTheCardAndItsZoneLitAboveTheDim) {
    (void)Game::CreateUICamera(nullptr);
    auto& data = board.data();
    const uint64_t card =
        data.AddHandCard(1011, 9901, 2, 1, 0, 0, Battle::Data::ProcessOwnerType::WAR_ZONE,
                         Battle::Data::CardRoleData::ProcessSource::RECONNECT);
    ASSERT_GE(FramesUntil([&] { return board.ViewOf(card) != nullptr; }, 30), 0);
    Platform::GameObject* view = board.ViewOf(card)->gameObject();

    bool drawn = false;
    root->StartRoutine(Raise(Helper::YieldDispatch(E::BATTLE_SELF_GET_HAND_CARD, 1011), drawn));
    Platform::GameObject* mask = Named("GuideMask");
    ASSERT_NE(mask, nullptr);
    ASSERT_GE(FramesUntil([&] { return mask->activeInHierarchy() && drawn; }, 20), 0);
    const int lifted = Platform::LayerMask::NameToLayer("GuideScene");
    Platform::Transform* zones = board.scene()->transform()->Find("Zones");
    ASSERT_NE(zones, nullptr);
    EXPECT_EQ(view->layer(), lifted);
    EXPECT_EQ(zones->GetChild(0)->gameObject()->layer(), lifted);
    EXPECT_NE(zones->GetChild(1)->gameObject()->layer(), lifted);

    // In the frame: the dim, then the lifted card's and zone's quads; zone 1 before the dim.
    Tick();
    Platform::DrawList frame;
    Platform::WorldDrawList::ComposeFrame(Platform::UISystem::Current().drawList(), frame);
    const auto firstOf = [&](const Platform::Transform* under) {
        for (size_t i = 0; i < frame.size(); ++i)
            for (auto* c = dynamic_cast<const Platform::Component*>(frame[i].source);
                 c && c->transform(); c = nullptr)
                for (const Platform::Transform* t = c->transform(); t; t = t->parent())
                    if (t == under) return int(i);
        return -1;
    };
    const int dim = firstOf(mask->transform());
    const int cardQuad = firstOf(view->transform());
    const int liftedZone = firstOf(zones->GetChild(0));
    const int otherZone = firstOf(zones->GetChild(1));
    ASSERT_GE(dim, 0);
    EXPECT_GT(cardQuad, dim);
    EXPECT_GT(liftedZone, dim);
    EXPECT_GE(otherZone, 0);
    EXPECT_LT(otherZone, dim);

    // Placed in zone 0: the card and the zone go back under the dim.
    ASSERT_TRUE(PlacedInZoneZero(card));
    EXPECT_NE(view->layer(), lifted);
    EXPECT_NE(zones->GetChild(0)->gameObject()->layer(), lifted);
    for (const auto& e : log.entries())
        EXPECT_EQ(e.text.find("找不到目标"), std::string::npos) << e.text;
}

}  // namespace
}  // namespace Tutorial
