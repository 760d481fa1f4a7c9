// The battle board end to end: the scene loaded by address, every card of a reconnect model
// given its view in its slot or on the hand arc after one frame, placeholders swapped for art in
// the first idle frame, the zone picker, the result panel and the snapshot.
#include <gtest/gtest.h>

#include <set>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattlePerformerHelper.h"
#include "battle/presentation/BattlePerformerManager.h"
#include "battle/presentation/BattleSceneContext.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/WarZoneRefreshHelper.h"
#include "battle/presentation/views/ArcSquareArea.h"
#include "battle/presentation/views/CameraHelpers.h"
#include "battle/presentation/views/CardAnimation.h"
#include "battle/presentation/views/CardPreview.h"
#include "battle/presentation/views/SpriteNumber.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "containers/StringMap.h"
#include "data/player/GameEventCenterSystem.h"
#include "platform/core/NamedLayers.h"
#include "platform/core/Transform.h"
#include "platform/font/Font.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render2d/TextMesh.h"
#include "shell/ui/pools/PoolResProcessor.h"
#include "testing/battle/BattleBoard.h"

namespace Battle::Testing {
namespace {

using Presentation::BattleSceneContext;
using Presentation::CardPreview;
using Presentation::PosIndex;
using Source = Data::CardRoleData::ProcessSource;

class BoardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(board.Load());
        board.FillModel();
    }
    Presentation::BattleCardRoleSystem* roles() {
        return BattleWorld::GetSys<Presentation::BattleCardRoleSystem>();
    }
    BattleBoard board{{CLIENT_CONTENT_DIR, {}, true}};
};

TEST_F(BoardTest, EveryCardGetsItsViewInOneFrame) {
    board.Tick();
    Data::BattleDataManager& d = board.data();
    Presentation::BattleMainScene* scene = board.scene();
    ASSERT_NE(scene, nullptr);
    // Zone cards stand on their slots: own side DOWN, opponent UP.
    int zoneCards = 0;
    for (int z = 0; z < 3; ++z)
        for (int side = 0; side < 2; ++side) {
            const auto& list =
                d.warZoneDataManager->zoneDataArray[size_t(z)].cardPositionArray[size_t(side)];
            for (size_t k = 0; k < list.size(); ++k) {
                CardPreview* v = board.ViewOf(list[k]);
                ASSERT_NE(v, nullptr) << z << " " << side << " " << k;
                ++zoneCards;
                const PosIndex pos = side == 0 ? PosIndex::DOWN : PosIndex::UP;
                EXPECT_EQ(v->transform()->position(),
                          scene->zone(z)->GetTargetPosition(pos, int(k)));
                EXPECT_EQ(v->attachZonePreview(), scene->zone(z));
                EXPECT_TRUE(v->IsShow());
                EXPECT_FALSE(v->IsGray());
                EXPECT_FALSE(v->cost()->transform()->parent()->gameObject()->activeSelf());
            }
        }
    EXPECT_EQ(zoneCards, 24);
    // The own hand sits on the arc in list order; only cards that cannot be played (flag 0,
    // here those costing more than the 2 energy) are grey.
    Presentation::ArcSquareArea* arc = scene->handArea.get();
    ASSERT_EQ(arc->slots().size(), 8u);
    int grey = 0;
    for (size_t k = 0; k < board.ownHand().size(); ++k) {
        CardPreview* v = board.ViewOf(board.ownHand()[k]);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(arc->slots()[k].child.get(), v->transform());
        EXPECT_TRUE(v->IsShow());
        EXPECT_EQ(v->IsGray(), d.FindCard(board.ownHand()[k])->inputFlag == 0) << k;
        grey += v->IsGray();
        const auto* art =
            v->transform()->GetChild(0)->gameObject()->GetComponent<Platform::SpriteRenderer>();
        EXPECT_EQ(art->color(),
                  v->IsGray() ? Presentation::DimmedProcessor::kGrey : Platform::Color(1.0f));
        EXPECT_TRUE(v->cost()->transform()->parent()->gameObject()->activeSelf());
    }
    EXPECT_GT(grey, 0);
    EXPECT_LT(grey, 8);
    for (uint64_t h : board.enemyHand()) {
        CardPreview* v = board.ViewOf(h);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->attachSquareArea(), nullptr);
        EXPECT_FALSE(v->IsGray());
        EXPECT_TRUE(v->cost()->transform()->parent()->gameObject()->activeSelf());
    }
    // Cost and power colours follow the table values.
    const auto& zone0 = d.warZoneDataManager->zoneDataArray[0].cardPositionArray[0];
    EXPECT_EQ(board.ViewOf(zone0[1])->power()->dstColor(), scene->globalParama.cardAddPowerColor);
    EXPECT_EQ(board.ViewOf(zone0[3])->power()->dstColor(), scene->globalParama.cardSubPowerColor);
    EXPECT_EQ(board.ViewOf(zone0[0])->power()->dstColor(), Platform::Color(1.0f));
    EXPECT_EQ(board.ViewOf(board.ownHand()[2])->cost()->dstColor(),
              scene->globalParama.cardAddPowerColor);
    // More energy makes every hand card playable: the grey goes in the next frame.
    d.playerDataManager->playerDataArray[0].energy = 10;
    board.Tick();
    board.Tick();
    for (uint64_t h : board.ownHand()) EXPECT_FALSE(board.ViewOf(h)->IsGray());
    const std::string snapshot = board.Snapshot();
    EXPECT_NE(snapshot.find("zone-own guid="), std::string::npos);
    EXPECT_NE(snapshot.find("hand-arc width=14.5"), std::string::npos);
    EXPECT_EQ(snapshot.find("view=none"), std::string::npos) << snapshot;
}

TEST_F(BoardTest, DrawnCardIsBuiltHiddenAndOffTheArc) {
    board.Tick();
    board.HoldPlayback(true);  // the draw step, once played, shows the card on the arc
    const auto* row = Config::CardTemplateManager::instance()->dataIdMap().Find(1011);
    const uint64_t h =
        board.data().AddHandCard(1011, 9001, row->Power, row->Cost, 0, 0,
                                 Data::ProcessOwnerType::WAR_ZONE, Source::ROUND_START);
    board.Tick();
    CardPreview* v = board.ViewOf(h);
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->IsShow());
    EXPECT_EQ(v->attachSquareArea(), nullptr);
    EXPECT_EQ(board.scene()->handArea->IndexOf(v->transform()), -1);
}

TEST(BoardPlaceholderTest, UnloadedArtGetsThePlaceholderSwappedInTheFirstIdleFrame) {
    BattleBoard board({CLIENT_CONTENT_DIR, {1011}, false});
    ASSERT_TRUE(board.Load());
    board.FillModel();
    board.HoldPlayback(true);
    board.Tick();
    Data::BattleDataManager& d = board.data();
    // Card 1012 is the second zone card: its art was not loaded, so it waits as a placeholder
    // named after its art's address.
    const uint64_t h = d.warZoneDataManager->zoneDataArray[0].cardPositionArray[0][1];
    const Data::CardRoleData* card = d.FindCard(h);
    CardPreview* placeholder = board.ViewOf(h);
    ASSERT_NE(placeholder, nullptr);
    const std::string art = Qk::StringMap::instance().GetValue(card->config->ArtResourceIndex);
    EXPECT_EQ(placeholder->gameObject()->name(), art);
    const uint64_t performerHandle = card->performerHandle;
    auto* loads = BattleWorld::GetSys<Presentation::BattleCardPreviewLoadSystem>();
    ASSERT_NE(loads, nullptr);
    EXPECT_FALSE(loads->loadInputs.empty());
    // Busy: the art loads but nothing is swapped.
    for (int i = 0; i < 10; ++i) board.Tick();
    EXPECT_EQ(board.ViewOf(h), placeholder);
    board.HoldPlayback(false);
    // The held command ends, and the loop goes idle a frame later; the swap waits until then.
    for (int i = 0; i < 5 && d.commandManager->isBusy; ++i) {
        board.Tick();
        EXPECT_EQ(board.ViewOf(h), placeholder);
    }
    ASSERT_FALSE(d.commandManager->isBusy);
    board.Tick();  // the first frame that starts idle
    EXPECT_TRUE(loads->loadInputs.empty()) << loads->loadInputs.size();
    CardPreview* real = board.ViewOf(h);
    ASSERT_NE(real, nullptr);
    EXPECT_NE(real, placeholder);
    EXPECT_EQ(card->performerHandle, performerHandle);
    EXPECT_EQ(real->transform()->position(),
              board.scene()->zone(0)->GetTargetPosition(PosIndex::DOWN, 1));
    EXPECT_EQ(board.scene()->zone(0)->slotChild(5), real->transform());
    // The next walk applies the input flag (and the grey) to the new view.
    EXPECT_EQ(real->logicDataAttach.lastInputFlag, -1);
    board.Tick();
    EXPECT_EQ(real->logicDataAttach.lastInputFlag, card->inputFlag);
    EXPECT_FALSE(placeholder->gameObject()->activeSelf());  // back in its pool
}

TEST(BoardPlaceholderTest, ReleasedCardDropsItsPendingSwap) {
    BattleBoard board({CLIENT_CONTENT_DIR, {1011}, false});
    ASSERT_TRUE(board.Load());
    board.FillModel();
    board.HoldPlayback(true);
    board.Tick();
    auto* loads = BattleWorld::GetSys<Presentation::BattleCardPreviewLoadSystem>();
    auto* roles = BattleWorld::GetSys<Presentation::BattleCardRoleSystem>();
    const uint64_t h = board.data().warZoneDataManager->zoneDataArray[0].cardPositionArray[0][1];
    const size_t pending = loads->loadInputs.size();
    // Released (and rebuilt in the same pass, again as a placeholder while the art loads).
    board.data().warZoneDataManager->zoneDataArray[0].cardPositionArray[0].erase(
        board.data().warZoneDataManager->zoneDataArray[0].cardPositionArray[0].begin() + 1);
    roles->manulyRefreshResArray.push_back(h);
    board.Tick();
    EXPECT_EQ(loads->loadInputs.size(), pending - 1);
    EXPECT_EQ(board.data().FindCard(h)->performerHandle, 0u);
    for (const auto& in : loads->loadInputs) EXPECT_NE(in.logicHandle, h);
}

TEST_F(BoardTest, PickerFollowsTheDraggedCardAcrossZones) {
    for (int i = 0; i < 20; ++i) board.Tick();  // the hand arc has settled
    Presentation::WarZoneRefreshHelper* picker = BattleSceneContext::picker();
    ASSERT_NE(picker, nullptr);
    CardPreview* card = board.ViewOf(board.ownHand()[0]);
    card->UnAttach();  // lifted off the arc, as a drag does
    Presentation::BattleMainScene* scene = board.scene();
    const glm::vec3 size = card->boxCollider()->size();
    const uint32_t zones = 1u << Platform::NamedLayers::kBattleWarZone;
    picker->ApplyCurrentContext(card->transform(), size, zones);
    board.Tick();
    EXPECT_EQ(picker->GetCurrentIndex(), -1);  // over the hand: no zone
    auto playing = [&](int z) {
        auto* a = scene->zone(z)->attachedAnimation();
        return a && a->tween() && a->tween()->isPlaying();
    };
    // The zone's highlight pulses its frame (not a slot's hidden landing dust).
    Platform::Transform* frame = scene->zone(0)->transform()->Find("frame");
    ASSERT_NE(frame, nullptr);
    const glm::vec3 restingScale = frame->localScale();
    card->transform()->SetPosition(scene->zone(0)->transform()->position() + glm::vec3(0, 0, -1));
    board.Tick();
    EXPECT_EQ(picker->GetCurrentIndex(), 0);
    EXPECT_TRUE(playing(0));
    for (int i = 0; i < 5; ++i) board.Tick();
    EXPECT_GT(frame->localScale().x, restingScale.x);
    card->transform()->SetPosition(scene->zone(2)->transform()->position() + glm::vec3(0, 0, -1));
    board.Tick();
    EXPECT_EQ(picker->GetCurrentIndex(), 2);
    EXPECT_FALSE(playing(0));
    EXPECT_TRUE(playing(2));
    // A first hit on another layer counts as none.
    picker->ApplyCurrentContext(card->transform(), size,
                                zones | (1u << Platform::NamedLayers::kBattleHandArea));
    card->transform()->SetPosition(scene->handArea->transform()->position() + glm::vec3(0, 0, -1));
    board.Tick();
    EXPECT_EQ(picker->GetCurrentIndex(), -1);
    EXPECT_FALSE(playing(2));
    EXPECT_EQ(frame->localScale(), restingScale);  // put back when the card left the zone
    picker->ClearContext();
    EXPECT_FALSE(picker->picking());
    // A hit without a zone grandparent: -1.
    Platform::LogCapture log;
    EXPECT_EQ(picker->GetZoneIndexFromHit(card->transform()), -1);
    EXPECT_TRUE(log.Contains("lies on no war zone"));
}

struct ClickKeys : Qk::IEventHandler<GameEvents::SingleParaEvent<int>> {
    std::vector<int> keys;
    void OnRun(GameEvents::SingleParaEvent<int> e) override {
        if (e.eEventType == GameEvents::EEventType::CLICK_GAME_OBJECT) keys.push_back(e.eventPara);
    }
};

TEST_F(BoardTest, AZonePanelClickTellsTheGuideWhichPanelByItsOwnName) {
    LogicData::GameEventCenterSystem centre;
    centre.OnCreate();
    ClickKeys clicks;
    centre.dispatcher().AddEventHandler<GameEvents::SingleParaEvent<int>>(&clicks);
    Presentation::BattleMainScene* scene = board.scene();
    std::set<std::string> names;
    for (int z = 0; z < 3; ++z) names.insert(scene->zone(z)->infoTemplate()->gameObject()->name());
    EXPECT_EQ(names.size(), 3u);
    Platform::LogCapture log;  // no zone window in this board: the click is still told
    scene->zone(1)->infoTemplate()->OnPointerClick();
    centre.dispatcher().OnUpdate();
    const std::string name = scene->zone(1)->infoTemplate()->gameObject()->name();
    EXPECT_EQ(clicks.keys, (std::vector<int>{Qk::StringMap::instance().GetKey(name)}));
    centre.dispatcher().Remove<GameEvents::SingleParaEvent<int>>(&clicks);
    centre.OnDestroy();
}

// The HUD anchors stand on a camera canvas seen through the interface camera: on every screen
// the hand is centred at the bottom (its design spot is 300 of 1920 pixels up), and a later
// change of screen size does not move it.
TEST(BoardAnchorsTest, TheHandIsCentredAtTheBottomOfEveryScreen) {
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{540, 960}, Size{1080, 1920}, Size{1080, 2400}}) {
        SCOPED_TRACE(size.w);
        Platform::Screen::SetResolution(size.w, size.h);
        BattleBoard board{{CLIENT_CONTENT_DIR, {}, true}};
        ASSERT_TRUE(board.Load());
        const Platform::Camera* main = Platform::Camera::main();
        ASSERT_NE(main, nullptr);
        Platform::Transform* hand = board.scene()->handArea->transform();
        const glm::vec3 at = main->WorldToScreenPoint(hand->position());
        EXPECT_NEAR(at.x, float(size.w) / 2.0f, 1.0f);
        EXPECT_NEAR(at.y, float(size.h) * 300.0f / 1920.0f, 1.0f);
        const glm::vec3 placed = hand->position();
        Platform::Screen::SetResolution(size.h, size.w);  // turned: the anchors stay
        board.Tick();
        EXPECT_EQ(hand->position(), placed);
    }
    Platform::Screen::SetResolution(1080, 1920);
}

// Card names read in a 540 x 960 window, on the board and in the hand: glyphs of 26 design
// pixels or more on screen (they were about 20 on the board), at most two lines, each within
// the card's width (1.4 world units) and the name text's own width (so nothing wraps further).
TEST(BoardNamesTest, CardNamesAreReadableOnTheBoardAndInTheHandAt540x960) {
    if (!Platform::Font::Default()) GTEST_SKIP() << "no font installed";
    Platform::Screen::SetResolution(540, 960);
    struct ScreenBack {
        ~ScreenBack() { Platform::Screen::SetResolution(1080, 1920); }
    } back;
    BattleBoard board{{CLIENT_CONTENT_DIR, {}, true}};
    ASSERT_TRUE(board.Load());
    board.FillModel();
    for (int i = 0; i < 3; ++i) board.Tick();
    const Platform::Camera* main = Platform::Camera::main();
    ASSERT_NE(main, nullptr);
    std::vector<uint64_t> cards = board.ownHand();
    for (const auto& zone : board.data().warZoneDataManager->zoneDataArray)
        for (const auto& side : zone.cardPositionArray)
            cards.insert(cards.end(), side.begin(), side.end());
    const Platform::FontSize& measure = Platform::Font::Default()->AtSize(64);
    int checked = 0;
    for (uint64_t h : cards) {
        CardPreview* v = board.ViewOf(h);
        ASSERT_NE(v, nullptr);
        Platform::Transform* node =
            Platform::SceneObjectExtension::FindChildDeep(v->transform(), "Name");
        ASSERT_NE(node, nullptr);
        const auto* name = node->gameObject()->GetComponent<Platform::TextMesh>();
        ASSERT_NE(name, nullptr);
        SCOPED_TRACE(v->roleName());
        ASSERT_FALSE(name->text().empty());
        // On screen as the renderer draws it: the projected line height picks the pixel size.
        const glm::vec3 a = main->WorldToScreenPoint(node->TransformPoint({0, 0, 0}));
        const glm::vec3 b =
            main->WorldToScreenPoint(node->TransformPoint({0, name->characterSize(), 0}));
        const float linePixels = glm::length(glm::vec2(b - a));
        const Platform::FontSize& face =
            Platform::Font::Default()->AtSize(int(std::lround(linePixels)));
        const float designGlyph = linePixels * float(face.pixelSize()) / face.lineHeight() * 2.0f;
        EXPECT_GE(designGlyph, 26.0f);
        std::vector<std::string> lines(1);
        for (char c : name->text()) {
            if (c == '\n')
                lines.emplace_back();
            else
                lines.back() += c;
        }
        EXPECT_LE(lines.size(), 2u) << name->text();
        std::string joined;
        for (const std::string& line : lines) {
            const float width =
                measure.MeasureAdvance(line) * name->characterSize() / measure.lineHeight();
            EXPECT_LE(width, name->maxWidth()) << line;
            EXPECT_LE(width * node->lossyScale().x / v->transform()->lossyScale().x, 1.4f) << line;
            joined += line;
        }
        EXPECT_EQ(joined, v->roleName());
        ++checked;
    }
    EXPECT_EQ(checked, 32);
}

TEST_F(BoardTest, HelpersPositionsAndTheResult) {
    board.Tick();
    using P = Presentation::CardCommonMotion::PositionIndex;
    Presentation::BattleScenePosGetter* getter = BattleSceneContext::positionGetter();
    ASSERT_NE(getter, nullptr);
    EXPECT_EQ(getter->GetPosition(P(10), nullptr), glm::vec3(0));
    EXPECT_EQ(getter->GetPosition(P::ENEMY_HAND, nullptr), board.scene()->enemyHandCardPosition());
    EXPECT_EQ(Presentation::BattlePerformerHelper::GetCardPreview(0), nullptr);
    // A card whose own place is its hand slot or its zone slot.
    CardPreview* hand = board.ViewOf(board.ownHand()[3]);
    float tilt = 0;
    EXPECT_EQ(Presentation::BattlePerformerHelper::GetCardComputePosition(*hand),
              board.scene()->handArea->GetSquarePosition(3, tilt));
    const uint64_t z = board.data().warZoneDataManager->zoneDataArray[1].cardPositionArray[1][2];
    EXPECT_EQ(Presentation::BattlePerformerHelper::GetCardComputePosition(*board.ViewOf(z)),
              board.scene()->zone(1)->GetTargetPosition(PosIndex::UP, 2));
    // Effect tables start with their default entry.
    EXPECT_EQ(board.scene()->FindDestroyCardEffect(5001),
              Qk::StringMap::instance().GetKey("TimeLine/fx_destroy_ember.prefab"));
    EXPECT_EQ(board.scene()->FindDestroyCardEffect(7),
              Qk::StringMap::instance().GetKey("TimeLine/fx_destroy_default.prefab"));
    EXPECT_EQ(board.scene()->FindRemoveCardEffect(7),
              Qk::StringMap::instance().GetKey("TimeLine/fx_remove_default.prefab"));
    // Scores: the leader in the add colour, equal scores white.
    board.scene()->RefreshScore({{5, 3}, {2, 2}});
    auto* info0 = board.scene()->zone(0)->infoTemplate();
    EXPECT_EQ(info0->ScoreNumber(false)->number(), 5);
    EXPECT_EQ(info0->ScoreNumber(false)->dstColor(), board.scene()->globalParama.cardAddPowerColor);
    EXPECT_EQ(info0->ScoreNumber(true)->dstColor(), Platform::Color(1.0f));
    EXPECT_EQ(board.scene()->zone(1)->infoTemplate()->ScoreNumber(false)->dstColor(),
              Platform::Color(1.0f));
    // Escape comes first, whatever the state.
    using State = Data::BattleGameData::State;
    struct Row {
        State state;
        bool escape;
        int variant;
    };
    for (const Row& row : {Row{State::GAME_WIN, true, 4}, Row{State::GAME_DRAW, false, 3},
                           Row{State::GAME_LOSE, false, 2}, Row{State::GAME_WIN, false, 1}})
        EXPECT_EQ(board.scene()->ShowResult(row.state, row.escape), row.variant);
    EXPECT_TRUE(board.scene()->winOrLosePanel->gameObject()->activeSelf());
    // The top-card camera sits on the main camera with its design field of view.
    auto* top = Platform::GameObject::Find("TopCamera");
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->GetComponent<Presentation::CopyFromCamera>()->applied());
    EXPECT_EQ(top->transform()->position(), Platform::Camera::main()->transform()->position());
    EXPECT_FLOAT_EQ(top->GetComponent<Platform::Camera>()->fieldOfView(), 60.f);
}

TEST_F(BoardTest, RefreshCardPreviewShowsAfterThreeFramesOrGivesUp) {
    board.Tick();
    auto* roles = BattleWorld::GetSys<Presentation::BattleCardRoleSystem>();
    const uint64_t h = board.ownHand()[1];
    Platform::RoutineHost host;
    auto run =
        host.StartRoutine(Presentation::BattlePerformerHelper::RefreshCardPreview(h, roles, true));
    board.Tick();  // released and rebuilt
    board.ViewOf(h)->SetShow(false);
    board.Tick();
    EXPECT_FALSE(board.ViewOf(h)->IsShow());
    board.Tick();
    EXPECT_TRUE(board.ViewOf(h)->IsShow());
    EXPECT_TRUE(run.isDone());
    // A card that never gets a view: the routine ends after 5 s without showing anything.
    const uint64_t gone = board.data().AddEmptyCardData(9999);
    auto wait = host.StartRoutine(
        Presentation::BattlePerformerHelper::RefreshCardPreview(gone, roles, true));
    for (int i = 0; i < 3 + 240; ++i) board.Tick(0.02);
    EXPECT_TRUE(wait.isRunning());
    for (int i = 0; i < 20; ++i) board.Tick(0.02);
    EXPECT_TRUE(wait.isDone());
}

TEST_F(BoardTest, FaceDownDressingIsTakenApartOnlyWhenItIsThere) {
    board.Tick();
    Data::BattleDataManager& d = board.data();
    auto& own = d.warZoneDataManager->zoneDataArray[1].cardPositionArray[0];
    const uint64_t plain = own[0], dressed = own[1];
    CardPreview* plainView = board.ViewOf(plain);
    CardPreview* dressedView = board.ViewOf(dressed);
    // The reveal dressing of the second card: a reveal clip holding the card and its back.
    auto* collection = Presentation::CardAnimationCollection::s_instance.get();
    ASSERT_NE(collection, nullptr);
    const size_t idle = collection->idleCount(Presentation::AnimationClipIndex::REVAL);
    auto* clip = collection->Allocate(Presentation::AnimationClipIndex::REVAL, nullptr);
    UI::PoolGameNode back = UI::PoolResProcessor::TryAllocateNodeAsync(
        Presentation::BattlePerformerManager::S_CARD_BACK_KEY());
    ASSERT_TRUE(back.valid());
    back.node->GetComponent<Presentation::EntityUserData>()->attachPool = back.attachPool;
    dressedView->animData()->ReadForRevalAnimation(back.node.get(), clip);
    ASSERT_EQ(dressedView->transform()->parent(), clip->transform());
    EXPECT_NE(board.Snapshot().find("clip 0 target=- progress="), std::string::npos);
    auto* roles = BattleWorld::GetSys<Presentation::BattleCardRoleSystem>();
    roles->cardDestroyPreProcessArray = {d.FindCard(plain)->instanceId,
                                         d.FindCard(dressed)->instanceId};
    Platform::LogCapture log;
    d.SetCardRoleHide(plain);
    d.SetCardRoleHide(dressed);
    board.Tick();
    EXPECT_TRUE(roles->cardDestroyPreProcessArray.empty());
    // The plain card had no dressing: nothing taken apart (logged), its view only hidden.
    EXPECT_TRUE(log.Contains("not in a reveal clip"));
    EXPECT_FALSE(plainView->IsShow());
    EXPECT_EQ(plainView->transform()->parent(), board.scene()->cardRoot.get());
    // The dressed card is back under the card root, its back and clip returned.
    EXPECT_FALSE(dressedView->IsShow());
    EXPECT_EQ(dressedView->transform()->parent(), board.scene()->cardRoot.get());
    EXPECT_FALSE(back.node->activeSelf());
    EXPECT_EQ(collection->idleCount(Presentation::AnimationClipIndex::REVAL), idle);
    EXPECT_EQ(dressedView->animData()->backCard(), nullptr);
}

}  // namespace
}  // namespace Battle::Testing
