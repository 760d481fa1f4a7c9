// The demo run's player chooses its next card by looking at the model: with an earlier card
// staged and a zone that refuses the next card, the choice leaves the staging and the hand as they
// are (trying the drops on the staging took the earlier card back and put it into the hand list
// while that list was walked).
#include "app/DemoPlayChoice.h"

#include <gtest/gtest.h>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/fixtures/BattleTestFixtures.h"

namespace App {
namespace {

using Battle::Data::BattleDataManager;
using Battle::Data::CardRoleData;

class DemoPlayChoiceTest : public ::testing::Test {
  public:
    void SetUp() override {
        data.Init("room", 1);
        Battle::Testing::StartGame(data);
        Self().energy = 10;
        Self().maxPushCardCount = 4;
        a = Hand(1001, 501, 1);
        b = Hand(1002, 502, 3);
    }
    uint64_t Hand(int32_t id, int32_t guid, int32_t cost) {
        const uint64_t h =
            data.AddHandCard(id, guid, 2, cost, 0, 0, Battle::Data::ProcessOwnerType::CARD,
                             CardRoleData::ProcessSource::ROUND_START);
        data.FindCard(h)->inputFlag = CardRoleData::HAND_AREA_TO_WAR_ZONE;
        return h;
    }
    Battle::Data::BattlePlayerData& Self() { return data.playerDataManager->playerDataArray[0]; }
    Battle::Data::WarZoneData& Zone(int i) {
        return data.warZoneDataManager->zoneDataArray[size_t(i)];
    }

    Battle::Testing::BattleTables tables;
    BattleDataManager data;
    uint64_t a = 0, b = 0;
};

TEST_F(DemoPlayChoiceTest, ARefusingZoneIsSkippedAndTheStagedCardStays) {
    // A is staged into zone 0 (the staging takes A's flag so only the newest card moves again).
    ASSERT_TRUE(data.inputData->TrySetCurrentHandle(a));
    ASSERT_EQ(data.inputData->TryMoveToTargetZone(0, true), 1);
    data.FindCard(a)->inputFlag = CardRoleData::HAND_AREA_TO_WAR_ZONE;
    Zone(0).SetDisableCardCost(3, 3);  // zone 0 refuses B's cost

    const auto move = NextHandPlay(data);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->card, b);
    EXPECT_EQ(move->zone, 1);
    // Nothing was taken back or put into the hand.
    ASSERT_EQ(data.inputData->inputStackCount(), 1);
    EXPECT_EQ(data.inputData->commandStack[0].handle, a);
    EXPECT_EQ(data.FindCard(a)->warZoneIndex, 0);
    EXPECT_EQ(data.handCardData->handAreaCards, std::vector<uint64_t>{b});
    EXPECT_EQ(Self().energy, 9);
}

TEST_F(DemoPlayChoiceTest, NothingPlayableWithoutEnergyPushesOrAnOpenZone) {
    struct Case {
        const char* what;
        void (*set)(DemoPlayChoiceTest&);
    };
    const Case cases[] = {
        {"no pushes left", [](DemoPlayChoiceTest& t) { t.Self().maxPushCardCount = 0; }},
        {"cards not pickable",
         [](DemoPlayChoiceTest& t) {
             for (uint64_t h : {t.a, t.b}) t.data.FindCard(h)->inputFlag = 0;
         }},
        {"every zone flagged",
         [](DemoPlayChoiceTest& t) {
             for (int z = 0; z < 3; ++z) t.Zone(z).flag = Battle::Data::WarZoneData::FULL;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Self().maxPushCardCount = 4;
        for (uint64_t h : {a, b}) data.FindCard(h)->inputFlag = CardRoleData::HAND_AREA_TO_WAR_ZONE;
        for (int z = 0; z < 3; ++z) Zone(z).flag = 0;
        ASSERT_TRUE(NextHandPlay(data));
        c.set(*this);
        EXPECT_FALSE(NextHandPlay(data));
    }
}

TEST_F(DemoPlayChoiceTest, AZoneCardMovesOnlyWithTheServersLeaveToAnotherZone) {
    ASSERT_TRUE(data.inputData->TrySetCurrentHandle(a));
    ASSERT_EQ(data.inputData->TryMoveToTargetZone(1, true), 1);
    google::protobuf::RepeatedPtrField<msg::BltCommand> sent;
    data.inputData->FlushCommand(sent);
    data.FindCard(a)->inputFlag = 0;
    EXPECT_FALSE(NextZoneMove(data));
    data.FindCard(a)->inputFlag = CardRoleData::WAR_ZONE_TO_WAR_ZONE;
    Zone(0).flag = Battle::Data::WarZoneData::TEMP_DISABLE;
    const auto move = NextZoneMove(data);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->card, a);
    EXPECT_EQ(move->zone, 2);  // not its own zone 1, not the disabled zone 0
}

}  // namespace
}  // namespace App
