// War zones: limits, flags, cost ranges, the zone tips mask, card search and the exchange of zone
// places.
#include <gtest/gtest.h>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "platform/log/Log.h"

namespace Battle::Data {
namespace {

using Battle::Testing::BattleTables;
using Platform::LogCapture;

TEST(WarZoneData, NewZoneAndCostRange) {
    WarZoneData zone = WarZoneData::Create();
    EXPECT_EQ(zone.maxPushCount, (std::array<int32_t, 2>{4, 4}));
    EXPECT_EQ(zone.flag, 0);
    EXPECT_EQ(zone.config, nullptr);
    EXPECT_EQ(zone.disableCardCostRange, (std::pair<int32_t, int32_t>{-1, -1}));
    // The default range refuses nothing, not even a negative cost.
    for (int cost : {-3, 0, 2, 99}) EXPECT_TRUE(zone.CheckCostPutEnable(cost));
    zone.SetDisableCardCost(2, 4);
    // The costs lie just outside, on and between the ends of (2, 4), which pins both ends as
    // refused.
    const std::pair<int, bool> costs[] = {{1, true}, {2, false}, {3, false}, {4, false}, {5, true}};
    for (auto [cost, allowed] : costs) EXPECT_EQ(zone.CheckCostPutEnable(cost), allowed) << cost;
    zone.ClearDisableCardCost();
    EXPECT_TRUE(zone.CheckCostPutEnable(3));
}

// Follows FULL through each thing that can change it: adding, removing and moving the limit. The
// second half shows that the opponent's list has no part in it.
TEST(WarZoneData, FullFollowsTheOwnListAndLimitOnly) {
    WarZoneData zone = WarZoneData::Create();
    for (uint64_t h = 1; h <= 3; ++h) EXPECT_TRUE(zone.AddCard(h, 0, true));
    EXPECT_EQ(zone.flag & WarZoneData::FULL, 0);
    EXPECT_TRUE(zone.AddCard(4, 0, true));
    EXPECT_NE(zone.flag & WarZoneData::FULL, 0);
    EXPECT_FALSE(zone.AddCard(5, 0, true));  // refused while flagged
    EXPECT_TRUE(zone.RemoveCard(2, 0));
    EXPECT_EQ(zone.flag & WarZoneData::FULL, 0);
    EXPECT_TRUE(zone.AddCard(2, 0, true));
    // Four cards are in the list now, so a limit of 5 leaves room and clears FULL, while a limit
    // of 3 is already exceeded and sets it again.
    zone.SetMaxPushCount(0, 5);
    EXPECT_EQ(zone.flag & WarZoneData::FULL, 0);
    zone.SetMaxPushCount(0, 3);
    EXPECT_NE(zone.flag & WarZoneData::FULL, 0);

    WarZoneData other = WarZoneData::Create();
    // Five cards go past the limit of 4 although the flag check is asked for, since that check
    // applies to side 0 only.
    for (uint64_t h = 1; h <= 5; ++h) EXPECT_TRUE(other.AddCard(h, 1, true));
    EXPECT_EQ(other.cardPositionArray[1].size(), 5u);
    EXPECT_EQ(other.flag, 0);
    EXPECT_FALSE(other.RemoveCard(42, 1));
    EXPECT_EQ(other.cardPositionArray[1].size(), 5u);
}

TEST(WarZoneData, TempDisableRefusesCheckedOwnCardsOnly) {
    WarZoneData zone = WarZoneData::Create();
    zone.SetWarZoneTempDisable(true);
    EXPECT_FALSE(zone.AddCard(1, 0, true));
    EXPECT_FALSE(zone.InserCard(1, 0, 0, true));
    EXPECT_TRUE(zone.cardPositionArray[0].empty());
    // The same card that was refused twice goes in once the flag check is left out.
    EXPECT_TRUE(zone.AddCard(1, 0, false));
    EXPECT_TRUE(zone.AddCard(2, 1, true));
    zone.SetWarZoneTempDisable(false);
    // Zero means more than a cleared TEMP_DISABLE: the single own card is also below the limit, so
    // FULL isn't set either.
    EXPECT_EQ(zone.flag, 0);
}

TEST(WarZoneDataManager, ShowFlagSearchScoresAndBadIndices) {
    BattleTables tables;
    BattleDataManager data;
    data.Init("r", 1);
    Battle::Testing::StartGame(data);
    WarZoneDataManager& zones = *data.warZoneDataManager;
    // Two different reasons shut a zone out of the mask: zone 1 by its flag for every cost, zone 2
    // by its range for cost 3 alone. Cost 3 therefore leaves bit 0, and cost 2 leaves bits 0 and
    // 2.
    zones.DestroyWarZone(1);
    zones.zoneDataArray[2].SetDisableCardCost(3, 3);
    EXPECT_EQ(zones.GetShowFlag(3), 1);
    EXPECT_EQ(zones.GetShowFlag(2), 0b101);

    const uint64_t hidden = data.AddEmptyCardData(300);
    const uint64_t wanted = data.PushCardToWarZone(1002, 301, 4, 3, 0, 1, nullptr, 0,
                                                   CardRoleData::ProcessSource::SYNC_CARD);
    // Puts the empty record ahead of the wanted card. The search has to pass over it and still
    // count its slot, hence the expected 1 and not 0.
    zones.zoneDataArray[0].cardPositionArray[1].insert(
        zones.zoneDataArray[0].cardPositionArray[1].begin(), hidden);
    EXPECT_EQ(zones.FindCardFirstIndex(0, 1, 1002, data), 1);
    EXPECT_EQ(zones.FindCardFirstIndex(0, 1, 1003, data), -1);
    EXPECT_NE(wanted, 0u);

    LogCapture log;
    // The fourth pair has no zone. It gives the first of the three errors counted below; zone
    // indices 3 and -1 give the other two.
    zones.ApplyZoneScore({{1, 2}, {3, 4}, {5, 6}, {7, 8}});
    EXPECT_EQ(zones.zoneDataArray[2].scores, (std::array<int32_t, 2>{5, 6}));
    EXPECT_FALSE(zones.AddCardToWarZone(3, 9, 0, false));
    EXPECT_FALSE(zones.AddCardToWarZone(-1, 9, 0, false));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 3u);
}

TEST(WarZoneDataManager, ExchangeMovesWholeZonesAndTheCardsFollow) {
    BattleTables tables;
    BattleDataManager data;
    data.Init("r", 1);
    Battle::Testing::StartGame(data);
    WarZoneDataManager& zones = *data.warZoneDataManager;
    std::array<uint64_t, 3> cards{};
    for (int z = 0; z < 3; ++z) {
        cards[size_t(z)] = data.PushCardToWarZone(1001, 400 + z, 1, 1, z, 1, nullptr, 0,
                                                  CardRoleData::ProcessSource::SYNC_CARD);
        // Rounds 10, 11 and 12 mark the zones, so that after the exchange each can be recognised
        // apart from its cards.
        zones.zoneDataArray[size_t(z)].revalRound = 10 + z;
    }
    // Place 0 takes old zone 2, place 1 old zone 0 and place 2 old zone 1, so the rounds then read
    // 12, 10, 11.
    ASSERT_TRUE(zones.RefreshWarZonePosition(2, 0, 1, &data));
    const std::array<int, 3> from{2, 0, 1};
    for (size_t i = 0; i < 3; ++i) {
        const WarZoneData& zone = zones.zoneDataArray[i];
        EXPECT_EQ(zone.revalRound, 10 + from[i]);
        ASSERT_EQ(zone.cardPositionArray[1].size(), 1u);
        EXPECT_EQ(zone.cardPositionArray[1][0], cards[size_t(from[i])]);
        // Each card's zone index names the zone whose list holds it.
        EXPECT_EQ(data.FindCard(cards[size_t(from[i])])->warZoneIndex, int(i));
    }
    LogCapture log;
    // Zone 0 is named twice and zone 2 not at all, so nothing may move: place 0 still shows round
    // 12 from the first exchange.
    EXPECT_FALSE(zones.RefreshWarZonePosition(0, 0, 1, &data));
    EXPECT_EQ(zones.zoneDataArray[0].revalRound, 12);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace Battle::Data
