// The guide hand and the card bubble on a live battle board (the client's battle scene with its
// main camera, card views in the hand and the zones) and the client's battle screen template.
#include <gtest/gtest.h>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/views/CardPreview.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "data/tables/TutorialTriggerTemplateManager.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/graphics/Graphic.h"
#include "shell/GameRoot.h"
#include "shell/UICamera.h"
#include "testing/battle/BattleBoard.h"
#include "tutorial/LiveBattleScreen_testutil.h"
#include "tutorial/TutorialActionSystem.h"
#include "tutorial/TutorialTriggerSystem.h"
#include "tutorial/action/BattleActions.h"
#include "tutorial/action/GuideRunnerFixture_testutil.h"
#include "tutorial/action/GuideSpace.h"

namespace Tutorial {
namespace {

using Testing::ActionRow;

class LiveBattleGuide : public ::testing::Test {
  protected:
    void SetUp() override {
        panel = TestContent::OpenBattleScreenOn(board);
        ASSERT_NE(panel, nullptr);
        root = Platform::GameObject::Create("GameRoot")->AddComponent<Game::GameRoot>();
        root->isRunGuide = true;
    }
    void TearDown() override { runner.Stop(); }
    void Tick(int frames) {
        for (int i = 0; i < frames; ++i) board.Tick(0.25);
    }
    Platform::GameObject* Named(const char* name) const {
        return TestContent::NamedBelow(panel, name);
    }
    int32_t IdOf(uint64_t handle) { return board.data().FindCard(handle)->currentConfig()->ID; }

    Battle::Testing::BattleBoard board{{CLIENT_CONTENT_DIR, {}, true}};
    Platform::LogCapture log;
    Config::TutorialActionTemplateManager actions;
    Platform::GameObject* panel = nullptr;
    Game::GameRoot* root = nullptr;
    TutorialTriggerSystem triggers;
    TutorialActionSystem runner;
};

TEST_F(LiveBattleGuide, TheHandLoopsFromTheHandCardToTheOwnSideOfTheZone) {
    const uint64_t card = board.ownHand().front();
    const std::string id = std::to_string(IdOf(card));
    actions.ProcessCSV(std::string(Testing::kActionHeader) +
                       ActionRow(1, 308001, 1, id, "0", "", 0, "", 0) +
                       ActionRow(2, 100002, 1, GuideNodeNames::kGuideHand, "0", "", 0, "", 0));
    runner.Init(triggers);
    runner.AddAction(1);
    Tick(2);
    Platform::GameObject* hand = Named(GuideNodeNames::kGuideHand);
    ASSERT_TRUE(hand->activeSelf());
    const auto& context = runner.contextData().cmwzGuideContext;
    ASSERT_NE(context, nullptr);
    auto tween = context->runner->currentTween();
    ASSERT_NE(tween, nullptr);
    Platform::Transform* marker = board.scene()->zonePreviewArray[0]->downEffect();
    const Platform::Transform* node = context->uiNode.get();
    const glm::vec3 start = TutorialActionSystem::ComputeUIWorldPosition(
        board.ViewOf(card)->transform(), context->sourceZ, node);
    const glm::vec3 end =
        TutorialActionSystem::ComputeUIWorldPosition(marker, context->sourceZ, node);
    EXPECT_NEAR(glm::distance(tween->startValue(), start), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(tween->endValue(), end), 0.0f, 1e-3f);
    EXPECT_GT(glm::distance(start, end), 1.0f);
    EXPECT_EQ(tween->loops(), -1);
    EXPECT_TRUE(runner.IsActionComplete());  // the action ends at once; the hand keeps moving
    // The hand passes the press through to the card it loops over.
    for (auto* graphic : hand->GetComponentsInChildren<Platform::Graphic>(true))
        EXPECT_FALSE(graphic->raycastTarget()) << graphic->gameObject()->name();

    runner.AddAction(2);  // a later action hides the hand
    Tick(2);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(tween->isActive());
    EXPECT_EQ(context->runner->currentTween(), nullptr);
}

// The battle screen is an overlay canvas: its hand stands in screen pixels even when the root has
// an interface camera (through that camera the hand was placed far off the screen).
TEST_F(LiveBattleGuide, WithAnInterfaceCameraTheHandStillRunsFromTheCardToTheZoneOnScreen) {
    Platform::Camera* ui = Game::CreateUICamera(root->transform());
    root->uiCamera = Platform::Ref<Platform::Component>(ui);
    const uint64_t card = board.ownHand().front();
    actions.ProcessCSV(std::string(Testing::kActionHeader) +
                       ActionRow(1, 308001, 1, std::to_string(IdOf(card)), "0", "", 0, "", 0));
    runner.Init(triggers);
    runner.AddAction(1);
    Tick(2);
    const auto& context = runner.contextData().cmwzGuideContext;
    ASSERT_NE(context, nullptr);
    auto tween = context->runner->currentTween();
    ASSERT_NE(tween, nullptr);
    const glm::vec2 cardOnScreen = SceneToScreen(board.ViewOf(card)->transform()->position());
    const glm::vec2 zoneOnScreen =
        SceneToScreen(board.scene()->zonePreviewArray[0]->downEffect()->position());
    EXPECT_NEAR(glm::distance(glm::vec2(tween->startValue()), cardOnScreen), 0.0f, 0.5f);
    EXPECT_NEAR(glm::distance(glm::vec2(tween->endValue()), zoneOnScreen), 0.0f, 0.5f);
    // What a pointer must touch to follow the hand is the same point.
    const Platform::Transform* hand = context->uiNode.get();
    EXPECT_NEAR(glm::distance(InterfaceWorldToScreen(tween->startValue(), hand), cardOnScreen),
                0.0f, 0.5f);
}

TEST_F(LiveBattleGuide, TheCardBubbleStandsAtTheCornerTowardTheScreensMiddle) {
    // The first card of every id on the board, each bubble placed and checked against its card.
    int leftBubbles = 0, rightBubbles = 0;
    for (int32_t cardId : Battle::Testing::BattleBoard::CardIds()) {
        const uint64_t handle = board.data().FindRoleDataById(cardId);
        if (!handle || !board.ViewOf(handle)) continue;
        const std::string id = std::to_string(cardId);
        actions.ProcessCSV(std::string(Testing::kActionHeader) +
                           ActionRow(1, 104001, 1, "guide_chat_1", id, "0.5", 0, "", 0));
        runner.Init(triggers);
        runner.AddAction(1);
        Tick(1);
        Battle::Presentation::CardPreview* view = board.ViewOf(handle);
        const Platform::Camera* main = Platform::Camera::main();
        const bool rightHalf = main->WorldToScreenPoint(view->transform()->position()).x >= 540.0f;
        Platform::GameObject* left = Named(GuideNodeNames::kCardChatLeft);
        Platform::GameObject* right = Named(GuideNodeNames::kCardChatRight);
        EXPECT_EQ(left->activeSelf(), rightHalf) << id;
        EXPECT_EQ(right->activeSelf(), !rightHalf) << id;
        const glm::vec3 placed = (rightHalf ? left : right)->transform()->position();
        const Platform::Camera* ui = GuideCameraFor((rightHalf ? left : right)->transform());
        const glm::vec3 bubble = ui ? ui->WorldToScreenPoint(placed) : placed;
        const glm::vec3 cardOnScreen = main->WorldToScreenPoint(view->transform()->position());
        // Above the card, on the side toward the middle of the screen.
        EXPECT_GT(bubble.y, cardOnScreen.y) << id;
        EXPECT_EQ(bubble.x < cardOnScreen.x, rightHalf) << id;
        Tick(3);  // 0.5 s: hidden again
        EXPECT_FALSE(left->activeSelf() || right->activeSelf()) << id;
        runner.Stop();
        ++(rightHalf ? leftBubbles : rightBubbles);
    }
    EXPECT_GT(leftBubbles, 0);  // cards on both halves of the screen
    EXPECT_GT(rightBubbles, 0);
}

}  // namespace
}  // namespace Tutorial
