// The player's move staging: drags into zones and back, refusals, king use, undo and the flush
// into the round-end commands, with the first-card zone listener acting on the staging.
#include "battle/logic/data/BattlePlayerInputData.h"

#include <gtest/gtest.h>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "battle/logic/listeners/ListenerManager.h"
#include "containers/LeakChecked_testutil.h"

namespace Battle::Data {
namespace {

using Battle::Testing::BattleTables;
using Input = BattlePlayerInputData;
using Cmds = std::vector<std::pair<int32_t, int32_t>>;

// Own hand A (guid 501, cost 1), B (502, cost 3), C (503, cost 1); energy 10, four pushes.
class StagingTest : public Qk::LeakCheckedTest {
  protected:
    void SetUp() override {
        LeakCheckedTest::SetUp();
        data = std::make_unique<BattleDataManager>();
        data->Init("room", 1);
        Battle::Testing::StartGame(*data);
        a = Hand(1001, 501);
        b = Hand(1002, 502);
        c = Hand(1001, 503);
        Self().energy = 10;
        Self().maxPushCardCount = 4;
    }
    void ReleaseAll() override { data.reset(); }
    uint64_t Hand(int32_t id, int32_t guid) {
        const uint64_t h =
            data->AddHandCard(id, guid, 2, id == 1001 ? 1 : 3, 0, 0, ProcessOwnerType::CARD,
                              CardRoleData::ProcessSource::ROUND_START);
        data->FindCard(h)->inputFlag = CardRoleData::HAND_AREA_TO_WAR_ZONE;
        return h;
    }
    Input& in() { return *data->inputData; }
    CardRoleData& Card(uint64_t h) { return *data->FindCard(h); }
    BattlePlayerData& Self() { return data->playerDataManager->playerDataArray[0]; }
    WarZoneData& Zone(int i) { return data->warZoneDataManager->zoneDataArray[size_t(i)]; }
    std::vector<uint64_t>& HandList() { return data->handCardData->handAreaCards; }
    // Drag `h` and drop it on zone `zone`; the drop's result.
    int Stage(uint64_t h, int zone) {
        EXPECT_TRUE(in().TrySetCurrentHandle(h));
        return in().TryMoveToTargetZone(zone, true);
    }
    Cmds Flush() {
        google::protobuf::RepeatedPtrField<msg::BltCommand> cmds;
        in().FlushCommand(cmds);
        Cmds out;
        for (const auto& cmd : cmds) out.emplace_back(cmd.cardguid(), cmd.warzoneidx());
        return out;
    }

    BattleTables tables;
    std::unique_ptr<BattleDataManager> data;
    uint64_t a = 0, b = 0, c = 0;
};

TEST_F(StagingTest, ADraggedCardKeepsItsFirstSourceAndGoesBackWhereItWas) {
    EXPECT_EQ(Stage(a, 1), Input::MOVED);
    EXPECT_EQ(Self().energy, 9);
    EXPECT_EQ(Self().maxPushCardCount, 3);
    // Picked up again and moved on: still one command, nothing spent twice, source the hand.
    EXPECT_EQ(Stage(a, 2), Input::MOVED);
    ASSERT_EQ(in().inputStackCount(), 1);
    EXPECT_EQ(in().commandStack[0].sourceWarZoneIndex, -1);
    EXPECT_EQ(in().commandStack[0].sourceIndex, 0);
    EXPECT_EQ(Card(a).warZoneIndex, 2);
    EXPECT_EQ(Self().energy, 9);
    EXPECT_EQ(Self().maxPushCardCount, 3);
    // Dropped on the hand: at its former position, energy and push back, nothing staged.
    EXPECT_TRUE(in().TrySetCurrentHandle(a));
    EXPECT_EQ(in().TryMoveBackToHandArea(true), Input::MOVED);
    EXPECT_EQ(HandList(), (std::vector<uint64_t>{a, b, c}));
    EXPECT_EQ(Self().energy, 10);
    EXPECT_EQ(Self().maxPushCardCount, 4);
    EXPECT_EQ(in().inputStackCount(), 0);
    // A hand card dropped where it was picked up.
    EXPECT_TRUE(in().TrySetCurrentHandle(b));
    EXPECT_EQ(in().TryMoveBackToHandArea(true), Input::PUT_BACK);
    EXPECT_EQ(in().inputStackCount(), 0);
    EXPECT_EQ(HandList(), (std::vector<uint64_t>{a, b, c}));
}

TEST_F(StagingTest, OnlyTheNewestStagedCardCanBeDraggedAgain) {
    EXPECT_EQ(Stage(a, 0), Input::MOVED);
    EXPECT_EQ(Stage(b, 0), Input::MOVED);
    EXPECT_EQ(Card(a).inputFlag, 0);
    EXPECT_FALSE(in().TrySetCurrentHandle(a));
    EXPECT_TRUE(in().TrySetCurrentHandle(b));
    EXPECT_EQ(in().TryMoveBackToHandArea(true), Input::MOVED);
    EXPECT_EQ(Card(a).inputFlag, CardRoleData::HAND_AREA_TO_WAR_ZONE);
    EXPECT_EQ(in().inputStackCount(), 1);
}

TEST_F(StagingTest, RefusedDropsPutTheCardBackAndDropTheCommand) {
    struct Row {
        const char* what;
        int32_t flag;
        int lo, hi;
        int expected;
    };
    const Row rows[] = {
        {"open zone", 0, -1, -1, Input::MOVED},
        {"cost outside the range", 0, 2, 4, Input::MOVED},
        {"cost inside the range", 0, 0, 1, Input::PUT_BACK},
        {"single-cost range", 0, 1, 1, Input::PUT_BACK},
        {"full", WarZoneData::FULL, -1, -1, Input::PUT_BACK},
        {"temporarily disabled", WarZoneData::TEMP_DISABLE, -1, -1, Input::PUT_BACK},
        {"destroyed", WarZoneData::DESTROY, -1, -1, Input::PUT_BACK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Zone(1).flag = row.flag;
        Zone(1).disableCardCostRange = {row.lo, row.hi};
        EXPECT_EQ(Stage(a, 1), row.expected);
        const bool moved = row.expected == Input::MOVED;
        EXPECT_EQ(Card(a).warZoneIndex, moved ? 1 : -1);
        EXPECT_EQ(in().inputStackCount(), moved ? 1 : 0);
        EXPECT_EQ(Self().energy, moved ? 9 : 10);
        in().UnDoAll();
        EXPECT_EQ(HandList(), (std::vector<uint64_t>{a, b, c}));
    }
}

TEST_F(StagingTest, PickUpRefusals) {
    data->commandManager->isBusy = true;
    EXPECT_FALSE(in().TrySetCurrentHandle(a));
    EXPECT_FALSE(in().TryUseKing(0, 1));
    data->commandManager->isBusy = false;
    Card(a).inputFlag = 0;
    EXPECT_FALSE(in().TrySetCurrentHandle(a));
    Self().maxPushCardCount = 0;
    EXPECT_FALSE(in().TrySetCurrentHandle(b));
    EXPECT_FALSE(in().TrySetCurrentHandle(999));
    EXPECT_EQ(in().inputStackCount(), 0);
    // A drop with nothing staged (the command undone during the drag) changes nothing.
    EXPECT_EQ(in().TryMoveToTargetZone(0, true), Input::PUT_BACK);
    EXPECT_EQ(in().TryMoveBackToHandArea(true), Input::PUT_BACK);
    in().TryMoveToEmpty();
    EXPECT_EQ(HandList(), (std::vector<uint64_t>{a, b, c}));
}

TEST_F(StagingTest, AStagedKingStaysUsedWhenACardAboveItIsTakenBack) {
    EXPECT_TRUE(in().TryUseKing(0, 1));
    EXPECT_EQ(data->kingDataManager->kingDataArray[0].isUsed, 1);
    EXPECT_FALSE(in().TryUseKing(0, 2));
    EXPECT_EQ(Stage(a, 0), Input::MOVED);
    in().TryMoveToEmpty();
    ASSERT_EQ(in().inputStackCount(), 1);
    EXPECT_EQ(in().commandStack[0].type, Input::LogicType::KING);
    EXPECT_EQ(data->kingDataManager->kingDataArray[0].isUsed, 1);
    EXPECT_FALSE(in().TryUseKing(0, 2));
    // The opponent's king has no skill row in use here; a king index past the kings is refused.
    EXPECT_FALSE(in().TryUseKing(5, 0));
}

TEST_F(StagingTest, UndoAllReturnsCardsInReverseOrderAndFreesTheKing) {
    EXPECT_EQ(Stage(a, 0), Input::MOVED);
    EXPECT_EQ(Stage(b, 0), Input::MOVED);
    EXPECT_TRUE(in().TryUseKing(0, 2));
    EXPECT_EQ(Self().energy, 6);
    in().UnDoAll();
    EXPECT_EQ(data->kingDataManager->kingDataArray[0].isUsed, 0);
    EXPECT_EQ(HandList(), (std::vector<uint64_t>{a, b, c}));
    EXPECT_TRUE(Zone(0).cardPositionArray[0].empty());
    EXPECT_EQ(Self().energy, 10);
    EXPECT_EQ(Self().maxPushCardCount, 4);
    EXPECT_EQ(in().inputStackCount(), 0);
}

TEST_F(StagingTest, FlushSendsStagedMovesInOrderAndRemembersHandCards) {
    EXPECT_EQ(Stage(a, 2), Input::MOVED);
    EXPECT_TRUE(in().TryUseKing(0, 1));
    EXPECT_EQ(Flush(), (Cmds{{501, 2}, {70, 1}}));
    EXPECT_TRUE(in().HasFlushCommand());
    EXPECT_TRUE(data->IsSelfCardLastInHand(a));
    EXPECT_EQ(in().inputStackCount(), 0);
    // The next drag forgets the flushed sources.
    (void)in().TrySetCurrentHandle(b);
    EXPECT_FALSE(data->IsSelfCardLastInHand(a));
    EXPECT_FALSE(in().HasFlushCommand());
}

TEST_F(StagingTest, FlushDuringADrag) {
    // The dragged card goes with the zone it is in when the round ends: a staged card picked up
    // again with its zone, a card just picked up from the hand with -1.
    EXPECT_EQ(Stage(a, 1), Input::MOVED);
    EXPECT_TRUE(in().TrySetCurrentHandle(a));
    EXPECT_EQ(Flush(), (Cmds{{501, 1}}));
    EXPECT_EQ(Stage(b, 0), Input::MOVED);
    EXPECT_TRUE(in().TrySetCurrentHandle(c));
    EXPECT_EQ(Flush(), (Cmds{{502, 0}, {503, -1}}));
    EXPECT_EQ(Card(c).warZoneIndex, -1);
}

// ---- the first-card zone listener --------------------------------------------------------------

class FirstCardListenerTest : public StagingTest {
  protected:
    void Add(int32_t guid, int zone) {
        auto node = ListenerNode::CreateListenerNode<FirstCardToZoneListener>(guid);
        node->SetInfo(zone);
        data->listenerManager->AddListenerNode(std::move(node));
    }
    std::vector<int32_t> Flags() {
        std::vector<int32_t> out;
        for (const WarZoneData& z : data->warZoneDataManager->zoneDataArray) out.push_back(z.flag);
        return out;
    }
    static constexpr int32_t T = WarZoneData::TEMP_DISABLE;
};

TEST_F(FirstCardListenerTest, TheFirstCardMustGoToTheZoneUntilASecondIsPickedUp) {
    Add(900, 1);
    EXPECT_EQ(Flags(), (std::vector<int32_t>{T, 0, T}));
    EXPECT_EQ(Stage(a, 0), Input::PUT_BACK);
    EXPECT_EQ(Card(a).warZoneIndex, -1);
    EXPECT_EQ(Stage(a, 1), Input::MOVED);
    EXPECT_TRUE(in().TrySetCurrentHandle(b));
    EXPECT_EQ(Flags(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(in().TryMoveToTargetZone(0, true), Input::MOVED);
    // The second taken back, the first picked up again: the restriction is back.
    EXPECT_TRUE(in().TrySetCurrentHandle(b));
    EXPECT_EQ(in().TryMoveBackToHandArea(true), Input::MOVED);
    EXPECT_TRUE(in().TrySetCurrentHandle(a));
    EXPECT_EQ(Flags(), (std::vector<int32_t>{T, 0, T}));
    // The buff stops: flags cleared, listener gone; a second stop changes nothing.
    data->listenerManager->RemoveListenerNode(900);
    EXPECT_EQ(Flags(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(data->listenerManager->count(), 0u);
    data->listenerManager->RemoveListenerNode(900);
    EXPECT_EQ(Flags(), (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(FirstCardListenerTest, OnlyTheOtherZonesAreSetAndCleared) {
    Zone(2).flag = T;  // set by someone else
    Add(900, 2);
    EXPECT_EQ(Flags(), (std::vector<int32_t>{T, T, T}));
    data->listenerManager->RemoveListenerNode(900);
    EXPECT_EQ(Flags(), (std::vector<int32_t>{0, 0, T}));
}

TEST_F(FirstCardListenerTest, TheListenerMovedIntoARemovedSlotStillSeesPickUps) {
    Add(900, 1);
    Add(901, 0);
    data->listenerManager->RemoveListenerNode(900);
    ASSERT_EQ(data->listenerManager->count(), 1u);
    EXPECT_EQ(data->listenerManager->at(0)->bindHandle, 901);
    EXPECT_EQ(Stage(a, 0), Input::MOVED);
    EXPECT_TRUE(in().TrySetCurrentHandle(b));  // two staged: lifted
    EXPECT_EQ(Flags(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(in().TryMoveBackToHandArea(true), Input::PUT_BACK);
    EXPECT_TRUE(in().TrySetCurrentHandle(a));  // one staged: set again
    EXPECT_EQ(Flags(), (std::vector<int32_t>{0, T, T}));
}

}  // namespace
}  // namespace Battle::Data
