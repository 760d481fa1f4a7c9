// The shipped HUD layout on the shipped battle scene: the king skill's states have their nodes
// (available, used, the glow and the used tweens) on both kings, the portraits take the pointer
// (a tap opens the king's information, a drag on the own king plays its skill), and the
// developer controls are bound and shown only when the server offers developer commands.
#include "battle/presentation/hud/BattleMainUI.h"

#include <gtest/gtest.h>

#include "battle/logic/BattlePorts.h"
#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattleWorldPorts.h"
#include "battle/presentation/hud/KingPortraitInput.h"
#include "battle/presentation/playback/PlaybackPorts.h"
#include "battle/presentation/playback/PlaybackScene.h"
#include "battle/presentation/views/ArcSquareArea.h"
#include "battle/presentation/views/CardPreview.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/events/PointerEventData.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "testing/battle/BattleBoard.h"

namespace Battle::Presentation {
namespace {

using State = Data::BattleGameData::State;

// The scene side the HUD calls, recorded: the windows it opens and the zone tips it shows.
class RecordingScene final : public IPlaybackScene {
  public:
    // Only the class name is kept and the parameter is dropped, so tests compare which windows
    // opened and in what order.
    void OpenWindow(const std::string& className, std::any) override {
        opened.push_back(className);
    }
    void ShowZoneTip(int flag) override { tips.push_back(flag); }
    // A clear is stored as 0, so tips holds shows and clears in one sequence.
    void ClearZoneTip() override { tips.push_back(0); }
    std::vector<std::string> opened;
    std::vector<int> tips;
};

// Runs the HUD on a loaded board with a filled model. SetUp builds the HUD first and then installs
// the recorder, so opened holds what the test itself triggers. Tests change the model through
// board.data() and step frames until the HUD has caught up.
class HudOnTheBoard : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(board.Load());
        board.FillModel();
        board.Tick();
        PlaybackPorts hudPorts;
        Platform::RoutineHost host;
        // The routine is stepped while host and hudPorts, both locals of SetUp, are still alive.
        // Ten frames of 0.02 seconds give it 0.2 seconds.
        auto start = host.StartRoutine(hudPorts.InitSceneAndHud());
        Frames(10);
        // The scene holds the HUD through another type, so the cast also proves that the right
        // class was built. A failed ASSERT here makes gtest skip the test body.
        hud = dynamic_cast<BattleMainUI*>(board.scene()->mainUI.get());
        ASSERT_NE(hud, nullptr);
        PlaybackScene::Install(scene);
    }
    // gtest calls this even after a failed SetUp. Both ports are process-wide, so without the
    // resets the next test would inherit this one's recorder and installed ports.
    void TearDown() override {
        PlaybackScene::Reset();
        BattlePorts::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) board.Tick(0.02);
    }
    // The path is relative to the SafeArea node. A missing node gives nullptr, which the tests
    // assert on before use.
    Platform::GameObject* Find(const std::string& path) const {
        Platform::Transform* t = hud->transform()->Find("SafeArea/" + path);
        return t ? t->gameObject() : nullptr;
    }
    // A node that shows something: a picture or a text with words, on it or below it.
    static bool ShowsSomething(const Platform::GameObject* go) {
        for (auto* text : go->GetComponentsInChildren<Platform::Text>(true))
            if (!text->text().empty()) return true;
        // An image counts by being there; its sprite is not looked at. Text counts only when it
        // has words.
        return !go->GetComponentsInChildren<Platform::Image>(true).empty();
    }
    Testing::BattleBoard board{{CLIENT_CONTENT_DIR, {}, true}};
    std::shared_ptr<RecordingScene> scene = std::make_shared<RecordingScene>();
    // Borrowed from the board's scene, so it must not be used once the board is gone.
    BattleMainUI* hud = nullptr;
};

TEST_F(HudOnTheBoard, BothKingsShowTheirSkillsStateAndTheOwnKingItsGlowAndUsedTweens) {
    // Pointers to members let the same checks run on both kings. The king index serves only as a
    // label in failure messages.
    struct Row {
        Platform::Ref<Platform::GameObject> BattleMainUI::*node;
        Platform::Ref<Platform::GameObject> BattleMainUI::*available;
        Platform::Ref<Platform::GameObject> BattleMainUI::*used;
        size_t king;
    } rows[] = {{&BattleMainUI::uiSelfKingNode, &BattleMainUI::uiSelfKingAviableNode,
                 &BattleMainUI::uiSelfKingUseCompleteNode, 0},
                {&BattleMainUI::uiEnemyKingNode, &BattleMainUI::uiEnemyAviableNode,
                 &BattleMainUI::uiEnemySkillUseCompleteNode, 1}};
    // A reference into the live model: writing isUsed below is what the HUD reads in its next
    // LateUpdate.
    auto& kings = board.data().kingDataManager->kingDataArray;
    ASSERT_GT(kings.size(), 1u);
    // Besides checking the nodes, the loop switches each king's node on, because LateUpdate
    // refreshes a king's skill state only while that node is active.
    for (const Row& row : rows) {
        ASSERT_TRUE(hud->*row.node);
        ASSERT_TRUE(hud->*row.available) << row.king;
        ASSERT_TRUE(hud->*row.used) << row.king;
        EXPECT_TRUE(ShowsSomething((hud->*row.available).get())) << row.king;
        EXPECT_TRUE(ShowsSomething((hud->*row.used).get())) << row.king;
        (hud->*row.node)->SetActive(true);
    }
    ASSERT_TRUE(hud->uiSkillEffectAvaible);
    ASSERT_TRUE(hud->uiSelfSkillPlayAnimNode);
    EXPECT_TRUE(ShowsSomething(hud->uiSkillEffectAvaible.get()));
    // The HUD plays every TweenAnimation found on this node; with none, the used animation would
    // silently not play.
    EXPECT_FALSE(hud->uiSelfSkillPlayAnimNode->GetComponents<Platform::TweenAnimation>().empty());

    board.data().gameData->currentState = State::ROUNDING;
    kings[0].isUsed = kings[1].isUsed = 0;
    Frames(2);
    for (const Row& row : rows) {
        EXPECT_TRUE((hud->*row.available)->activeSelf()) << row.king;
        EXPECT_FALSE((hud->*row.used)->activeSelf()) << row.king;
    }
    // Going from 0 to 1 differs from the value the HUD kept, so the next LateUpdate swaps the
    // nodes: available off, used on.
    kings[0].isUsed = kings[1].isUsed = 1;
    Frames(2);
    for (const Row& row : rows) {
        EXPECT_FALSE((hud->*row.available)->activeSelf()) << row.king;
        EXPECT_TRUE((hud->*row.used)->activeSelf()) << row.king;
    }
    EXPECT_FALSE(hud->uiSkillEffectAvaible->activeSelf());  // used: no glow
}

TEST_F(HudOnTheBoard, ATapOnAKingOpensItsInformationAndADragOnTheOwnKingPlaysItsSkill) {
    Platform::GameObject* self = Find("SelfKing");
    Platform::GameObject* enemy = Find("EnemyKing");
    ASSERT_NE(self, nullptr);
    ASSERT_NE(enemy, nullptr);
    auto* selfInput = self->GetComponent<KingPortraitInput>();
    auto* enemyInput = enemy->GetComponent<KingPortraitInput>();
    ASSERT_NE(selfInput, nullptr);
    ASSERT_NE(enemyInput, nullptr);
    self->SetActive(true);
    enemy->SetActive(true);
    Platform::PointerEventData pointer;
    // The handlers are called directly, so this covers the portrait's own reaction and not the hit
    // test that finds it.
    selfInput->OnPointerClick(pointer);
    enemyInput->OnPointerClick(pointer);
    // Comparing the whole list also fails on an extra window or a swapped order.
    EXPECT_EQ(scene->opened,
              (std::vector<std::string>{"Battle.BattleKingInfoUI", "Home.HomeKingInfoUI"}));

    // A drag on the own king in the input phase: the arrow while held, gone once released.
    board.data().gameData->currentState = State::ROUNDING;
    // The drag handler checks the HUD's own copy of the state, which LateUpdate refreshes. Without
    // this frame the drag could be refused as outside the input phase.
    Frames(1);
    ASSERT_TRUE(hud->uiSkillArrow);
    selfInput->OnBeginDrag(pointer);
    // Starting a drag only raises a flag; the arrow appears when the next LateUpdate acts on it.
    Frames(1);
    EXPECT_TRUE(hud->uiSkillArrow->activeSelf());
    selfInput->OnEndDrag(pointer);
    Frames(1);
    EXPECT_FALSE(hud->uiSkillArrow->activeSelf());
    // A drag on the opposing king does nothing.
    enemyInput->OnBeginDrag(pointer);
    // The frame matters: had the drag been accepted, the arrow would show only after it.
    Frames(1);
    EXPECT_FALSE(hud->uiSkillArrow->activeSelf());
}

TEST_F(HudOnTheBoard, TheDeveloperControlsShowWithTheServersCommandsAndAreBound) {
    // GMCommandsInit goes through the installed ports, so the battle's own implementation has to
    // be in place first.
    BattlePorts::Install(std::make_shared<BattleWorldPorts>());
    ASSERT_TRUE(hud->uiDeveloperWindow);
    EXPECT_FALSE(hud->uiDeveloperWindow->activeSelf());
    BattlePorts::Get().GMCommandsInit(msg::GMList{});
    EXPECT_FALSE(hud->uiDeveloperWindow->activeSelf());  // no command offered
    msg::GMList list;
    list.add_list()->set_cmd("getwin");
    BattlePorts::Get().GMCommandsInit(list);
    EXPECT_TRUE(hud->uiDeveloperWindow->activeSelf());

    Platform::GameObject* cancel = Find("Developer/SnapCancel");
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(Find("Developer/GetWin"), nullptr);
    // Starting at 2, one press must leave 1. This shows that the button named SnapCancel was bound
    // to its handler in Start.
    board.data().gameData->lastSnapCount = 2;
    cancel->GetComponent<Platform::Button>()->onClick.Invoke();
    EXPECT_EQ(board.data().gameData->lastSnapCount, 1);
}

// A rectangle on the screen, in pixels.
struct ScreenRect {
    // The inverted start lets the first Add set both corners. A rectangle with no points overlaps
    // nothing.
    glm::vec2 min{1e9f}, max{-1e9f};
    void Add(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    [[nodiscard]] bool Overlaps(const ScreenRect& o) const {
        // The comparisons are strict, so touching edges do not count: spans 0 to 100 and 100 to
        // 200 do not overlap.
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// Takes the card's screen area from its collider, by projecting the corners of the world bounds
// and enclosing them.
ScreenRect OnScreen(const CardPreview& card) {
    ScreenRect r;
    const Platform::BoxCollider* box = card.boxCollider();
    const Platform::Bounds b = box->bounds();
    // The three bits of i choose min or max per axis, giving the eight corners: i = 5 takes max x,
    // min y and max z.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                               i & 4 ? b.max().z : b.min().z);
        r.Add(glm::vec2(Platform::Camera::main()->WorldToScreenPoint(corner)));
    }
    return r;
}

ScreenRect OnScreen(Platform::GameObject* control) {
    ScreenRect r;
    const auto* canvas = control->GetComponentInParent<Platform::Canvas>();
    // A control may sit in a nested canvas, so the event camera is read from the root canvas.
    // Without a canvas the camera passed is null.
    const auto* root = canvas ? canvas->rootCanvas() : nullptr;
    for (const glm::vec3& corner : control->rectTransform()->GetWorldCorners())
        r.Add(Platform::RectTransformUtility::WorldToScreenPoint(
            root ? root->eventCamera() : nullptr, corner));
    return r;
}

// Eight and nine hand cards (more than a hand holds in play) at the shipped layout on phone
// screens: no card covers a control of the HUD (its buttons and the two king portraits).
TEST(HandLayout, NoHandCardCoversAControlAtAnyWindowSize) {
    // The first two sizes share the 9:16 shape at different scales; the third is a taller 9:20.
    for (auto [width, height] : {std::pair{540, 960}, {1080, 1920}, {1080, 2400}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // Set before the board is loaded, so the layout is built for this size.
        Platform::Screen::SetResolution(width, height);
        Testing::BattleBoard board{{CLIENT_CONTENT_DIR, {}, true}};
        ASSERT_TRUE(board.Load());
        board.FillModel();
        PlaybackPorts hudPorts;
        Platform::RoutineHost host;
        auto start = host.StartRoutine(hudPorts.InitSceneAndHud());
        for (int i = 0; i < 10; ++i) board.Tick(0.02);
        auto* hud = dynamic_cast<BattleMainUI*>(board.scene()->mainUI.get());
        ASSERT_NE(hud, nullptr);
        // In play these nodes show once their portraits have loaded; here they are switched on
        // directly.
        hud->uiSelfKingNode->SetActive(true);
        hud->uiEnemyKingNode->SetActive(true);
        std::vector<Platform::GameObject*> controls;
        for (auto* button : hud->GetComponentsInChildren<Platform::Button>())
            controls.push_back(button->gameObject());
        for (const char* portrait : {"SafeArea/SelfKing/Portrait", "SafeArea/EnemyKing/Portrait"})
            controls.push_back(hud->transform()->Find(portrait)->gameObject());
        // Guards against an empty pass: with no controls found, the overlap loop would check
        // nothing.
        ASSERT_GE(controls.size(), 6u);
        Data::BattleDataManager& data = board.data();
        for (size_t cards : {size_t(8), size_t(9)}) {
            SCOPED_TRACE(std::to_string(cards) + " cards");
            // At most one card is moved per pass, so the filled hand must already hold 7 or 8
            // cards for the first pass to reach 8. The assertion below checks the exact count.
            if (data.handCardData->handAreaCards.size() < cards) {
                const uint64_t zoneCard =
                    data.warZoneDataManager->zoneDataArray[1].cardPositionArray[1][3];
                ASSERT_TRUE(data.MoveSelfCardToHand(zoneCard));
            }
            ASSERT_EQ(data.handCardData->handAreaCards.size(), cards);
            // 40 ticks of 0.05 seconds give the cards two seconds to settle before they are
            // measured.
            for (int i = 0; i < 40; ++i) board.Tick(0.05);
            for (uint64_t h : data.handCardData->handAreaCards) {
                CardPreview* view = board.ViewOf(h);
                ASSERT_NE(view, nullptr);
                const ScreenRect card = OnScreen(*view);
                for (Platform::GameObject* control : controls) {
                    EXPECT_FALSE(card.Overlaps(OnScreen(control)))
                        << "a hand card at " << card.min.x << "," << card.min.y << " - "
                        << card.max.x << "," << card.max.y << " covers " << control->name();
                }
            }
        }
    }
    // The resolution is global and outlives the boards, so it is put back for the tests that
    // follow.
    Platform::Screen::SetResolution(1080, 1920);
}

}  // namespace
}  // namespace Battle::Presentation
