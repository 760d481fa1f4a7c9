// Playback on the real battle scene (the board of testing/battle): steps reach the scene root's
// zone views, hand arc and card views through the default playback scene.
#include <gtest/gtest.h>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/process/TargetData.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/hud/BattleMainUI.h"
#include "battle/presentation/input/CardInput.h"
#include "battle/presentation/playback/PlaybackPorts.h"
#include "battle/presentation/playback/PlaybackScene.h"
#include "battle/presentation/views/ArcSquareArea.h"
#include "battle/presentation/views/CardAnimation.h"
#include "battle/presentation/views/CardPreview.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/graphics/Text.h"
#include "testing/battle/BattleBoard.h"

namespace Battle::Presentation {
namespace {

using Kind = Data::BattleTinyProcessData::Type;

class ScenePlaybackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(board.Load());
        board.FillModel();
        board.Tick();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) board.Tick(0.125);
    }
    Testing::BattleBoard board{{CLIENT_CONTENT_DIR, {}, true}};
};

TEST_F(ScenePlaybackTest, AnOwnCardBackToTheHandJoinsTheArcAndOneToAZoneItsSlot) {
    Data::BattleDataManager& data = board.data();
    const uint64_t card = data.warZoneDataManager->zoneDataArray[1].cardPositionArray[0][2];
    ASSERT_NE(board.ViewOf(card), nullptr);
    ASSERT_TRUE(data.MoveSelfCardToHand(card));
    data.commandManager->commandQueue.clear();
    data.QueueStep(Kind::CLIENT_MOVE_CARD, card);
    Frames(12);
    CardPreview* view = board.ViewOf(card);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->attachSquareArea(), board.scene()->handArea.get());
    EXPECT_EQ(view->attachZonePreview(), nullptr);
    EXPECT_TRUE(data.commandManager->commandQueue.empty());

    // Back into the freed slot: the view glides to zone 1's own slot 3 and is attached there.
    data.gameData->currentState = Data::BattleGameData::State::ROUNDING;
    data.ProcessMoveCard(card, 1, -1, false);
    Frames(12);
    view = board.ViewOf(card);
    ASSERT_NE(view, nullptr);
    WarZonePreview* zone = board.scene()->zone(1);
    EXPECT_EQ(view->attachZonePreview(), zone);
    const glm::vec3 slot = zone->GetTargetPosition(PosIndex::DOWN, 3);
    EXPECT_LT(glm::distance(view->transform()->position(), slot), 1e-3f);
}

// A card drawn into a hand restored by a reconnection joins the arc's end, shown, and every hand
// card ends at its slot inside the area: with six and seven cards, while another card is held by
// the pointer and put back on the hand (it goes to its new slot, not to where the drag began),
// and when the round's time ends during that drag.
TEST(ScenePlaybackDraws, ADrawnCardJoinsTheArcAndEveryHandCardEndsAtItsSlot) {
    enum class During { NOTHING, DRAG_PUT_BACK, DRAG_AT_TIMER_END };
    struct Case {
        const char* name;
        size_t handBefore;
        During during;
    };
    const Case cases[] = {{"sixth card", 5, During::NOTHING},
                          {"seventh card", 6, During::NOTHING},
                          {"while a card is dragged", 6, During::DRAG_PUT_BACK},
                          {"round time over during a drag", 6, During::DRAG_AT_TIMER_END}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::BattleBoard board{{CLIENT_CONTENT_DIR, {}, true}};
        ASSERT_TRUE(board.Load());
        board.FillModel();
        board.Tick();
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) board.Tick(0.125);
        };
        Data::BattleDataManager& data = board.data();
        ArcSquareArea* arc = board.scene()->handArea.get();
        ASSERT_NE(arc, nullptr);
        // The restored hand holds eight cards; the ones beyond `handBefore` leave it.
        std::vector<uint64_t>& hand = data.handCardData->handAreaCards;
        while (hand.size() > c.handBefore) {
            const uint64_t gone = hand.back();
            ASSERT_TRUE(data.handCardData->RemoveHandCard(gone));
            board.ViewOf(gone)->UnAttach();
            board.ViewOf(gone)->SetShow(false);
        }
        frames(2);
        ASSERT_EQ(arc->slots().size(), c.handBefore);

        auto& self = data.playerDataManager->playerDataArray[0];
        self.maxPushCardCount = 4;
        self.SetRoundTime(100.f);
        auto* input = BattleWorld::GetSys<BattleInputManagerSystem>();
        ASSERT_NE(input, nullptr);
        CardPreview* held = board.ViewOf(hand[0]);  // a playable card
        if (c.during != During::NOTHING) {
            input->OnBeginDrag(held);
            ASSERT_EQ(input->currentSelectedCard(), held);
        }

        const int32_t id = Testing::BattleBoard::CardIds()[0];
        const uint64_t drawn = data.AddHandCard(id, 4321, 2, 1, 0, 0, Data::ProcessOwnerType::CARD,
                                                Data::CardRoleData::ProcessSource::ROUND_START);
        frames(3);
        if (c.during == During::DRAG_AT_TIMER_END)
            data.gameData->currentState = Data::BattleGameData::State::ROUND_NONE_INPUT;
        frames(16);
        ASSERT_TRUE(data.commandManager->commandQueue.empty());
        if (c.during == During::DRAG_PUT_BACK) {
            held->transform()->SetPosition(arc->transform()->position());
            input->OnEndDrag();
            frames(4);
        }

        CardPreview* view = board.ViewOf(drawn);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->IsShow());
        EXPECT_EQ(view->attachSquareArea(), arc);
        ASSERT_EQ(arc->slots().size(), c.handBefore + 1);
        EXPECT_EQ(arc->IndexOf(view->transform()), int(c.handBefore));
        const glm::vec3 centre = arc->transform()->position();
        for (size_t i = 0; i < arc->slots().size(); ++i) {
            SCOPED_TRACE(i);
            const ArcSquareArea::Node& slot = arc->slots()[i];
            ASSERT_TRUE(slot.child);
            EXPECT_LT(glm::distance(slot.child->position(), slot.targetPosition), 1e-3f);
            EXPECT_LE(std::abs(slot.targetPosition.x - centre.x), arc->width() / 2);
        }
    }
}

// A hand card sent to the deck (its view hidden and kept) and then back to the hand by an effect
// shows in its slot, playable again: no hidden card holds a slot of the arc, so the next drawn
// card sits next to the last card seen instead of one slot apart.
TEST_F(ScenePlaybackTest, ACardBackFromTheDeckShowsInItsHandSlot) {
    using H = Process::HandCardsProcessHeader;
    Data::BattleDataManager& data = board.data();
    const uint64_t card = board.ownHand()[2];
    data.SetCardRoleHide(card);
    Frames(3);
    ASSERT_FALSE(data.handCardData->Contains(card));
    ASSERT_FALSE(board.ViewOf(card)->IsShow());

    auto& skills = *data.skillManager;
    Process::TargetBaseData<Process::BattleSkillData> record;
    record.instanceId = 4243;
    const uint64_t h = skills.PushData(record);
    const std::vector<H::Data> rows{{card, true}};
    Process::TargetDataHelper::CreateTargetDataHeader(
        skills.Get(h), Process::HeaderType::HAND_CARDS_PROCESS, H{0, H::BACK},
        *data.targetDataComManager, *data.targetListDataComManager, std::span<const H::Data>(rows));
    data.commandManager->commandQueue.clear();
    data.commandManager->PushSkillMsg(h);
    Frames(12);
    ASSERT_TRUE(data.commandManager->commandQueue.empty());
    ASSERT_TRUE(data.handCardData->Contains(card));
    CardPreview* view = board.ViewOf(card);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->attachSquareArea(), board.scene()->handArea.get());
    EXPECT_TRUE(view->IsShow());
    // A card to play again: its configuration is back.
    EXPECT_NE(data.FindCard(card)->config, nullptr);
}

// Face-down entry: both cards hidden with a card back each; the opponent's flies in under its
// entry clip, then both wait in reveal clips (the own one under the card root, the opponent's
// under the scene), and the reveal step shows the card and gives its back and clip away.
TEST_F(ScenePlaybackTest, FaceDownCardsGetBacksAndWaitInRevealClips) {
    Data::BattleDataManager& data = board.data();
    const uint64_t own = data.warZoneDataManager->zoneDataArray[0].cardPositionArray[0][0];
    const uint64_t enemy = data.warZoneDataManager->zoneDataArray[0].cardPositionArray[1][0];
    auto* collection = CardAnimationCollection::s_instance.get();
    ASSERT_NE(collection, nullptr);
    const size_t idleEntries = collection->idleCount(AnimationClipIndex::ENEMY_ENTER);
    const size_t backs = WarZonePreview::s_shadowAreaList().size();
    data.commandManager->commandQueue.clear();
    const uint64_t both[] = {own, enemy};
    data.QueueStep(Kind::BACK_SIDE_CREATE, both);
    Frames(1);
    for (uint64_t card : both) {
        CardPreview* view = board.ViewOf(card);
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->IsShow());
    }
    EXPECT_NE(board.ViewOf(own)->animData()->backCard(), nullptr);
    EXPECT_EQ(WarZonePreview::s_shadowAreaList().size(), backs + 2);
    auto* ownClip = board.ViewOf(own)->transform()->parent()->GetComponent<CardDoTweenEx>();
    ASSERT_NE(ownClip, nullptr);
    EXPECT_EQ(ownClip->clipIndex, int(AnimationClipIndex::REVAL));
    EXPECT_EQ(ownClip->transform()->parent(), board.scene()->cardRoot.get());
    auto* entry = board.ViewOf(enemy)->transform()->parent()->GetComponent<CardDoTweenEx>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->clipIndex, int(AnimationClipIndex::ENEMY_ENTER));
    EXPECT_EQ(entry->transform()->childCount(), 2);  // the card back and the card
    Frames(40);
    EXPECT_TRUE(data.commandManager->commandQueue.empty());
    EXPECT_EQ(collection->idleCount(AnimationClipIndex::ENEMY_ENTER), idleEntries);
    auto* reveal = board.ViewOf(enemy)->transform()->parent()->GetComponent<CardDoTweenEx>();
    ASSERT_NE(reveal, nullptr);
    EXPECT_EQ(reveal->clipIndex, int(AnimationClipIndex::REVAL));
    EXPECT_EQ(reveal->transform()->parent(), board.scene()->transform());
    EXPECT_EQ(board.ViewOf(enemy)->animData()->currentAttachAnimation(), reveal);

    data.QueueStep(Kind::REVEAL_CARD, enemy);
    Frames(40);
    CardPreview* view = board.ViewOf(enemy);
    EXPECT_TRUE(view->IsShow());
    EXPECT_EQ(view->transform()->parent(), board.scene()->cardRoot.get());
    EXPECT_EQ(view->animData()->backCard(), nullptr);
}

// A view held by a clip when the zones are refreshed: the clip is placed at the view.
TEST_F(ScenePlaybackTest, ARefreshPlacesAViewsHolderAtTheView) {
    Data::BattleDataManager& data = board.data();
    const uint64_t card = data.warZoneDataManager->zoneDataArray[2].cardPositionArray[0][1];
    CardPreview* view = board.ViewOf(card);
    ASSERT_NE(view, nullptr);
    auto* holder = Platform::GameObject::Create("holder");
    holder->transform()->SetParent(board.scene()->transform(), false);
    holder->transform()->SetPosition({100, 0, 0});
    view->transform()->SetParent(holder->transform(), true);
    const glm::vec3 slot = board.scene()->zone(2)->GetTargetPosition(PosIndex::DOWN, 1);
    data.commandManager->commandQueue.clear();
    data.QueueStep(Kind::REFRESH_WAR_ZONE, uint64_t(0));
    Frames(12);
    EXPECT_TRUE(data.commandManager->commandQueue.empty());
    EXPECT_LT(glm::distance(view->transform()->position(), slot), 1e-3f);
    EXPECT_LT(glm::distance(holder->transform()->position(), slot), 1e-3f);
}

// A zone exchange: the zone views change places and every card view goes with its zone, attached
// to the slot the model lists it in, so each card stands under the zone that counts it.
TEST_F(ScenePlaybackTest, AZoneExchangeTakesTheCardViewsToTheirZonesSlots) {
    Data::BattleDataManager& data = board.data();
    BattleMainScene* scene = board.scene();
    const std::vector<int> order{2, 0, 1};
    std::vector<WarZonePreview*> oldViews;
    for (int z = 0; z < 3; ++z) oldViews.push_back(scene->zone(z));
    ASSERT_TRUE(
        data.warZoneDataManager->RefreshWarZonePosition(order[0], order[1], order[2], &data));
    auto& skills = *data.skillManager;
    Process::TargetBaseData<Process::BattleSkillData> record;
    record.instanceId = 4242;
    const uint64_t h = skills.PushData(record);
    Process::TargetDataHelper::CreateTargetDataHeader(
        skills.Get(h), Process::HeaderType::EXCHANGE_WARZONE_PROCESS,
        Process::ExchangeWarZoneHeader{order[0], order[1], order[2]}, *data.targetDataComManager,
        *data.targetListDataComManager,
        std::span<const Process::CardRow<Process::HeaderType::EXCHANGE_WARZONE_PROCESS>>{});
    data.commandManager->commandQueue.clear();
    data.commandManager->PushSkillMsg(h);
    Frames(24);
    EXPECT_TRUE(data.commandManager->commandQueue.empty());
    for (int z = 0; z < 3; ++z) {
        SCOPED_TRACE(z);
        ASSERT_EQ(scene->zone(z), oldViews[size_t(order[size_t(z)])]);
        for (int side = 0; side < 2; ++side) {
            const auto& list =
                data.warZoneDataManager->zoneDataArray[size_t(z)].cardPositionArray[size_t(side)];
            ASSERT_FALSE(list.empty());
            for (int p = 0; p < int(list.size()); ++p) {
                CardPreview* view = board.ViewOf(list[size_t(p)]);
                ASSERT_NE(view, nullptr);
                EXPECT_EQ(view->attachZonePreview(), scene->zone(z));
                const glm::vec3 slot =
                    scene->zone(z)->GetTargetPosition(side == 0 ? PosIndex::DOWN : PosIndex::UP, p);
                EXPECT_LT(glm::distance(view->transform()->position(), slot), 1e-3f);
            }
        }
    }
}

// An opponent card's entry still held when its battle ends is not found by the next battle
// (whose card handles start again from the same values).
TEST(ScenePlaybackAcrossBattles, TheNextBattleFindsNoEntryHeldByTheLastOne) {
    uint64_t enemy = 0;
    {
        Testing::BattleBoard first{{CLIENT_CONTENT_DIR, {}, true}};
        ASSERT_TRUE(first.Load());
        first.FillModel();
        first.Tick();
        Data::BattleDataManager& data = first.data();
        enemy = data.warZoneDataManager->zoneDataArray[0].cardPositionArray[1][0];
        data.commandManager->commandQueue.clear();
        data.QueueStep(Kind::BACK_SIDE_CREATE, enemy);
        first.Tick(0.125);  // flying in under its entry clip when the battle ends
    }
    Testing::BattleBoard next{{CLIENT_CONTENT_DIR, {}, true}};
    ASSERT_TRUE(next.Load());
    next.FillModel();
    next.Tick();
    ASSERT_EQ(next.data().warZoneDataManager->zoneDataArray[0].cardPositionArray[1][0], enemy);
    CardPreview* view = next.ViewOf(enemy);
    ASSERT_NE(view, nullptr);
    Platform::Transform* parent = view->transform()->parent();
    PlaybackScene::Get().ReprepareBackSides({enemy});  // nothing of this battle to re-dress
    EXPECT_EQ(view->transform()->parent(), parent);
    EXPECT_TRUE(view->IsShow());
}

// The battle's ports give a scene without a HUD the HUD layout, as the scene root's mainUI,
// started.
TEST_F(ScenePlaybackTest, TheBattlePortsGiveTheSceneItsHud) {
    ASSERT_EQ(board.scene()->mainUI.get(), nullptr);
    PlaybackPorts ports;
    Platform::RoutineHost host;
    auto start = host.StartRoutine(ports.InitSceneAndHud());
    Frames(10);
    ASSERT_TRUE(start.isDone());
    auto* hud = dynamic_cast<BattleMainUI*>(board.scene()->mainUI.get());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->gameObject()->scene(), board.scene()->gameObject()->scene());
    EXPECT_EQ(hud->uiTextRound->text(), std::to_string(board.data().gameData->round));
    ASSERT_TRUE(hud->uiFastForwardWindow);
    ports.ShowFastForward(true);
    EXPECT_TRUE(hud->uiFastForwardWindow->activeSelf());
    ports.ShowFastForward(false);
    EXPECT_FALSE(hud->uiFastForwardWindow->activeSelf());
    ports.DisableHud();
    EXPECT_FALSE(hud->enabled());
}

}  // namespace
}  // namespace Battle::Presentation
