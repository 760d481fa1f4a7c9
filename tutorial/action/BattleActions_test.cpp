// The guide's battle actions on a small battle screen: the chat bubbles, the card bubble's side,
// the guide hand's endless move, the battle screen template's named children, and cards that are
// not there.
#include "tutorial/action/BattleActions.h"

#include <gtest/gtest.h>

#include "battle/presentation/BattleMainScene.h"
#include "data/tables/LanguageTemplate.h"
#include "platform/core/LayerMask.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/ui/graphics/Text.h"
#include "tutorial/GuideContent_testutil.h"
#include "tutorial/action/GuideRunnerFixture_testutil.h"
#include "tutorial/action/Runner.h"

namespace Tutorial {
namespace {

using Testing::ActionRow;

// PlaceCardChat works on plain numbers, so this test needs neither an engine nor a battle. With a
// width of 1080 the sides change at 540, and the pair 540 and 539.9 fixes that the exact middle
// belongs to the left bubble. The expected x is 10 - 2.04 = 7.96 for the left bubble and 12.04 for
// the right one.
TEST(CardChatPlacement, RightHalfFromExactlyHalfTheWidthUsesTheLeftBubble) {
    struct Case {
        float screenX;
        bool left;
        float anchorX;
    } cases[] = {{540.0f, true, 10.0f - 0.51f * 4.0f},
                 {539.9f, false, 10.0f + 0.51f * 4.0f},
                 {1000.0f, true, 10.0f - 0.51f * 4.0f},
                 {0.0f, false, 10.0f + 0.51f * 4.0f}};
    for (const Case& c : cases) {
        const CardChatPlacement p =
            PlaceCardChat({10.0f, 20.0f, 5.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 4.0f, 6.0f,
                          c.screenX, 1080.0f);
        EXPECT_EQ(p.useLeftBubble, c.left) << c.screenX;
        EXPECT_FLOAT_EQ(p.anchor.x, c.anchorX) << c.screenX;
        EXPECT_FLOAT_EQ(p.anchor.y, 20.0f + 0.51f * 6.0f);  // the upper edge
        EXPECT_FLOAT_EQ(p.anchor.z, 5.0f);
    }
    // The card's own axes: turned a quarter, its "up" is the world's -x.
    const CardChatPlacement turned = PlaceCardChat({0.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f},
                                                   {0.0f, 1.0f, 0.0f}, 2.0f, 2.0f, 100.0f, 1080.0f);
    // Screen x 100 is in the left half, so the right bubble is used and the side offset is added.
    // Half of 2 becomes 1.02 on each axis: "up" gives x -1.02 and "right" gives y 1.02. Offsets
    // along the world's axes would give a positive x instead.
    EXPECT_FLOAT_EQ(turned.anchor.x, -1.02f);
    EXPECT_FLOAT_EQ(turned.anchor.y, 1.02f);
}

// A battle scene root whose screen panel carries the five named children.
class BattleActionTest : public Testing::GuideRunnerFixture {
  protected:
    void SetUp() override {
        GuideRunnerFixture::SetUp();
        // The rows give the text keys used below their wording, so a bubble that shows 你好 proves
        // that chat_hi was looked up and not shown as it stands.
        language.ProcessCSV("ID\tKey\tText\n1\tchat_hi\t你好\n2\tchat_card\t看这张牌\n");
        auto* sceneGo = Platform::GameObject::Create("BattleScene");
        scene = sceneGo->AddComponent<Battle::Presentation::BattleMainScene>();
        panel = Platform::GameObject::CreateUI("BattleMainUI");
        // BattleScreenPanel takes nothing but the transform from mainUI, so a plain Text component
        // on the panel is enough.
        scene->mainUI = panel->AddComponent<Platform::Text>();
        for (const char* name : {GuideNodeNames::kSelfChat, GuideNodeNames::kEnemyChat,
                                 GuideNodeNames::kCardChatLeft, GuideNodeNames::kCardChatRight})
            Bubble(name);
        // The hand is made apart from the bubbles because it needs no text child.
        hand = Platform::GameObject::CreateUI(GuideNodeNames::kGuideHand);
        hand->transform()->SetParent(panel->transform(), false);
        hand->SetActive(false);
    }
    Platform::GameObject* Bubble(const char* name) {
        auto* bubble = Platform::GameObject::CreateUI(name);
        bubble->transform()->SetParent(panel->transform(), false);
        // The background goes in first so that the text becomes the second child, which is where
        // the contexts look for a bubble's text. Adding it after the text would break that lookup.
        Platform::GameObject::CreateUI("bg")->transform()->SetParent(bubble->transform(), false);
        auto* text = Platform::GameObject::CreateUI("text");
        text->AddComponent<Platform::Text>();
        text->transform()->SetParent(bubble->transform(), false);
        // Starts hidden, so that finding it active later proves that the action showed it.
        bubble->SetActive(false);
        return bubble;
    }
    Platform::GameObject* Find(const char* name) const {
        // Finds hidden children too, which the checks for a hidden bubble rely on. The tests use
        // the result without a null check, so they may only pass names that exist under the panel.
        auto* t = Platform::SceneObjectExtension::FindChildDeep(panel->transform(), name);
        return t ? t->gameObject() : nullptr;
    }
    static std::string TextOf(Platform::GameObject* bubble) {
        // Child 1 is the text, after the background at child 0, in the order Bubble adds them.
        return bubble->transform()
            ->GetChild(1)
            ->gameObject()
            ->GetComponent<Platform::Text>()
            ->text();
    }

    Config::ZhCNLanguageTemplate language;
    Battle::Presentation::BattleMainScene* scene = nullptr;
    // Find and Bubble work on this panel, so a test that destroys it has to assign the new one
    // before calling them.
    Platform::GameObject* panel = nullptr;
    Platform::GameObject* hand = nullptr;
};

TEST_F(BattleActionTest, PlayerChatShowsTheSidesBubbleForItsSecondsThenHidesIt) {
    struct Case {
        const char* side;
        const char* shown;
        const char* hidden;
    } cases[] = {{"1", GuideNodeNames::kSelfChat, GuideNodeNames::kEnemyChat},
                 {"2", GuideNodeNames::kEnemyChat, GuideNodeNames::kSelfChat}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        // The second parameter is the side and the third the seconds the bubble stays up.
        Actions(ActionRow(1, 305001, 1, "chat_hi", c.side, "1.0", 0, "", 0));
        Start();
        runner.AddAction(1);
        Tick();  // taken: the bubble shows
        EXPECT_TRUE(Find(c.shown)->activeSelf());
        EXPECT_FALSE(Find(c.hidden)->activeSelf());
        EXPECT_EQ(TextOf(Find(c.shown)), "你好");
        // A tick is a quarter of a second. These three reach 0.75 s with the bubble still up, and
        // the fourth, below, reaches 1 s and hides it.
        for (int i = 0; i < 3; ++i) {
            Tick();
            EXPECT_TRUE(Find(c.shown)->activeSelf()) << i;
            EXPECT_FALSE(runner.IsActionComplete());
        }
        Tick();  // 1 s: hidden
        EXPECT_FALSE(Find(c.shown)->activeSelf());
        // Gives the runner one more tick to take in that the routine has ended.
        Tick();
        EXPECT_TRUE(runner.IsActionComplete());
        // Ends this run before the next case loads its own row. The contexts stay, as the check
        // after the loop shows.
        runner.Stop();
    }
    ASSERT_NE(runner.contextData().playerChatContext, nullptr);
}

TEST_F(BattleActionTest, ANewBattleScreenIsFoundAgainAfterTheOldOneWent) {
    // A quarter of a second is a single tick, so the three ticks below are enough to show the
    // bubble and hide it again.
    Actions(ActionRow(1, 305001, 1, "chat_hi", "1", "0.25", 0, "", 0));
    Start();
    runner.AddAction(1);
    for (int i = 0; i < 3; ++i) Tick();
    ASSERT_NE(runner.contextData().playerChatContext, nullptr);
    // Destroying at once makes the kept references stale before the next action. The context
    // object itself is still there and not null, so only its alive() test can tell that the
    // bubbles must be found again.
    Platform::DestroyImmediate(panel);  // the next battle brings its own screen
    panel = Platform::GameObject::CreateUI("BattleMainUI");
    scene->mainUI = panel->AddComponent<Platform::Text>();
    // Just the two chat bubbles are rebuilt, because the player chat needs no other child. The
    // hand went with the old panel and must not be used in the rest of this test.
    Platform::GameObject* self = Bubble(GuideNodeNames::kSelfChat);
    Bubble(GuideNodeNames::kEnemyChat);
    runner.AddAction(1);
    Tick();
    EXPECT_TRUE(self->activeSelf());
    EXPECT_EQ(TextOf(self), "你好");
}

TEST_F(BattleActionTest, CardActionsWithoutTheCardLogAndStillMark) {
    Actions(ActionRow(2, 104001, 1, "chat_card", "9001", "1.0", 0, "", 0, 1, "card_chat") +
            ActionRow(3, 308001, 1, "9001", "0", "", 0, "", 0, 1, "hand"));
    Start();
    runner.AddAction(2);
    runner.AddAction(3);
    for (int i = 0; i < 4; ++i) Tick();
    // One line from each action. The hand action stops at the card, before it looks at the war
    // zone, so the scene needs no zone views here.
    EXPECT_EQ(Count("找不到目标卡牌"), 2u);
    // An action that gives up still leaves its time node, one for each row.
    EXPECT_EQ(runner.dataCenterTimeNodes().size(), 2u);
    EXPECT_FALSE(Find(GuideNodeNames::kCardChatLeft)->activeSelf());
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_TRUE(runner.IsActionComplete());
}

TEST_F(BattleActionTest, BattleNodeAndLayerSwitches) {
    auto* node = Platform::GameObject::Create("zone_glow");
    node->transform()->SetParent(scene->transform(), false);
    auto* child = Platform::GameObject::Create("glow_child");
    child->transform()->SetParent(node->transform(), false);
    child->SetLayer(5);  // a layer of the game's own (a zone's drop collider)
    auto* other = Platform::GameObject::Create("other_glow");
    other->transform()->SetParent(scene->transform(), false);
    other->SetLayer(3);
    // The bar separates node names. A name that is not found is logged, and the other names of the
    // row are still switched.
    Actions(ActionRow(4, 100001, 1, "zone_glow|missing_node", "0", "", 0, "", 0) +
            ActionRow(5, 100002, 1, GuideNodeNames::kSelfChat, "1", "", 0, "", 0) +
            ActionRow(6, 308002, 1, "zone_glow", "1", "", 0, "", 0) +
            ActionRow(7, 308002, 1, "zone_glow|other_glow", "0", "", 0, "", 0));
    Start();
    // Row 7 is held back because it undoes the lift that the checks below look at first.
    for (int id : {4, 5, 6}) runner.AddAction(id);
    for (int i = 0; i < 6; ++i) Tick();
    // Row 4 hides this node, and the layer changes that follow reach it all the same.
    EXPECT_FALSE(node->activeSelf());
    EXPECT_TRUE(Ran("找不到目标节点 missing_node"));
    EXPECT_TRUE(Find(GuideNodeNames::kSelfChat)->activeSelf());
    const int guideScene = Platform::LayerMask::NameToLayer("GuideScene");
    EXPECT_EQ(node->layer(), guideScene);
    // The lift takes in the node's children, although the row names only the parent.
    EXPECT_EQ(child->layer(), guideScene);
    runner.AddAction(6);  // lifted twice: the layers from before the first lift still count
    for (int i = 0; i < 3; ++i) Tick();
    runner.AddAction(7);
    for (int i = 0; i < 3; ++i) Tick();
    // Back to the layers they had; an object the guide never lifted goes to layer 0.
    EXPECT_EQ(node->layer(), 0);
    EXPECT_EQ(child->layer(), 5);
    EXPECT_EQ(other->layer(), 0);
}

TEST_F(BattleActionTest, HandMovesFromStartToEndEveryTwoSecondsUntilHidden) {
    auto* runnerComponent = hand->AddComponent<Runner>();  // added while hidden, as on first use
    hand->SetActive(true);
    runnerComponent->Apply({0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(hand->transform()->position().x, 0.0f);
    // Kept in a local so that the tween can still be asked about its state after the runner has
    // dropped it.
    auto tween = runnerComponent->currentTween();
    ASSERT_NE(tween, nullptr);
    // With a linear ease the position is in proportion to the time, which makes the values below
    // easy to work out.
    tween->SetEase(Platform::Ease::Linear);
    for (int i = 0; i < 4; ++i) Tick();  // 1 s
    // Half of the two-second run: 100 * 1 / 2 = 50.
    EXPECT_FLOAT_EQ(hand->transform()->position().x, 50.0f);
    for (int i = 0; i < 5; ++i) Tick();  // 2.25 s: a quarter into the second run
    // Nine ticks make 2.25 s, so 0.25 s of the second run: 100 * 0.25 / 2 = 12.5. The move starts
    // over from the beginning each time; running back from the end would give 87.5 here.
    EXPECT_FLOAT_EQ(hand->transform()->position().x, 12.5f);
    EXPECT_TRUE(tween->isActive());

    hand->SetActive(false);  // any later action or screen change that hides it
    EXPECT_EQ(runnerComponent->currentTween(), nullptr);
    EXPECT_FALSE(tween->isActive());
    // The tween is stopped and not completed, so the hand stays where it was, at 12.5, instead of
    // jumping to the end at 100.
    EXPECT_FALSE(tween->isComplete());
    Tick();
    EXPECT_FLOAT_EQ(hand->transform()->position().x, 12.5f);
}

TEST(BattleScreenTemplate, CarriesTheGuidesFiveNamedChildren) {
    Platform::Engine engine;
    std::string error;
    Platform::LogCapture quiet;  // the screen's own component may stay unresolved here
    Platform::GameObject* panel = TestContent::MakeBattleScreen(error);
    ASSERT_NE(panel, nullptr) << error;
    ContextData contexts;
    // Each call returns null when one of its children is not found, so the failing line already
    // tells which group of names is wrong.
    ASSERT_NE(EnsurePlayerChatContext(contexts, panel->transform()), nullptr);
    ASSERT_NE(EnsureCardChatContext(contexts, panel->transform()), nullptr);
    ASSERT_NE(EnsureGuideHandContext(contexts, panel->transform()), nullptr);
    // Runs after the contexts are made, so it also checks that finding the children does not show
    // them.
    for (const char* name :
         {GuideNodeNames::kSelfChat, GuideNodeNames::kEnemyChat, GuideNodeNames::kCardChatLeft,
          GuideNodeNames::kCardChatRight, GuideNodeNames::kGuideHand}) {
        auto* node = Platform::SceneObjectExtension::FindChildDeep(panel->transform(), name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_FALSE(node->gameObject()->activeSelf()) << name << " starts hidden";
    }
}

}  // namespace
}  // namespace Tutorial
