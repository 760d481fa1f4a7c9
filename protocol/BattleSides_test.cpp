/*
 * Checks the helpers that turn raw protocol messages into battle state: player order and sides,
 * zone powers and push limits, zone states and exchanges, which message kinds count, and the
 * heartbeat clock. The tests build small messages by hand, pass them straight to the helpers and
 * compare exact results. They share no state, so they can run in any order.
 */
#include "protocol/BattleSides.h"

#include <gtest/gtest.h>

namespace {

// Adds one players entry per key in the given order. Entries are appended to a repeated field, so
// a key given twice stays twice, which the duplicate case below relies on. The values of the
// entries stay unset.
msg::SCRspGameStart StartWith(std::initializer_list<const char*> keys) {
    msg::SCRspGameStart start;
    for (const char* key : keys) start.add_players()->set_key(key);
    return start;
}

TEST(BattleSides, OwnPlayerComesFirst) {
    EXPECT_EQ(Protocol::OwnPlayerFirstOrder(StartWith({"opp", "me"}), "me"),
              (std::vector<int>{1, 0}));
    EXPECT_EQ(Protocol::OwnPlayerFirstOrder(StartWith({"me", "opp"}), "me"),
              (std::vector<int>{0, 1}));
    EXPECT_EQ(Protocol::OwnPlayerFirstOrder(StartWith({"a", "b"}), "me"),
              (std::vector<int>{0, 1}));  // no match
    // Only the first match moves: index 1 swaps with index 0 and the second "me" keeps place 2.
    EXPECT_EQ(Protocol::OwnPlayerFirstOrder(StartWith({"a", "me", "me"}), "me"),
              (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(Protocol::OwnPlayerFirstOrder(StartWith({"Me", "me"}), "me"),
              (std::vector<int>{1, 0}));  // exact text
    EXPECT_TRUE(Protocol::OwnPlayerFirstOrder(StartWith({}), "me").empty());

    msg::Reconnect snapshot;
    snapshot.add_players()->set_key("x");
    snapshot.add_players()->set_key("me");
    EXPECT_EQ(Protocol::OwnPlayerFirstOrder(snapshot, "me"), (std::vector<int>{1, 0}));
}

TEST(BattleSides, SideOfPlayerIds) {
    const std::vector<std::string> sides = {"me", "opp"};
    EXPECT_EQ(Protocol::SideOf("me", sides), Protocol::kOwnSide);
    EXPECT_EQ(Protocol::SideOf("opp", sides), Protocol::kOpponentSide);
    EXPECT_EQ(Protocol::SideOf("", sides), Protocol::kNoSide);
}

TEST(BattleSides, ZonePowerPairs) {
    msg::WarZonePowers powers;
    EXPECT_TRUE(Protocol::ZonePowerPairs(powers, "me").empty());

    auto* opp = powers.add_warzone();
    opp->set_key("opp");
    // The first entry fixes the number of pairs: four values, capped to three zones. The value 6
    // at index 2 becomes the opponent half of the last pair.
    for (int v : {4, 5, 6, 7}) opp->mutable_value()->add_power(v);  // a fourth zone is not held
    auto pairs = Protocol::ZonePowerPairs(powers, "me");
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[2],
              (std::pair<int32_t, int32_t>{0, 6}));  // only the opponent's entry: own powers stay 0

    auto* me = powers.add_warzone();
    me->set_key("me");
    // With one value against three zones, only pair 0 gets an own power. Pair 1 keeps its initial
    // 0 beside the opponent's 5.
    me->mutable_value()->add_power(1);  // shorter than the first entry
    pairs = Protocol::ZonePowerPairs(powers, "me");
    EXPECT_EQ(pairs[0], (std::pair<int32_t, int32_t>{1, 4}));
    EXPECT_EQ(pairs[1], (std::pair<int32_t, int32_t>{0, 5}));
}

TEST(BattleSides, ReconnectZoneLimitsPairEntries) {
    struct Case {
        int entries;
        size_t zones;
    };
    // Five entries hold the limits 10 to 14 and give (10, 11) and (12, 13); the 14 has no partner
    // and is dropped.
    for (const Case c : {Case{6, 3}, Case{5, 2}, Case{1, 0}, Case{0, 0}}) {
        msg::Reconnect snapshot;
        for (int i = 0; i < c.entries; ++i) snapshot.add_grids()->set_maxpushnum(10 + i);
        const auto limits = Protocol::ReconnectZoneLimits(snapshot);
        // This check ends the test on a mismatch, since the loop below takes its bound from the
        // actual size. The streamed entry count tells which case failed.
        ASSERT_EQ(limits.size(), c.zones) << c.entries;
        for (size_t z = 0; z < limits.size(); ++z) {
            EXPECT_EQ(limits[z].first, static_cast<int32_t>(10 + 2 * z));
            EXPECT_EQ(limits[z].second, static_cast<int32_t>(11 + 2 * z));
        }
    }
}

TEST(BattleSides, SnapshotZones) {
    using State = Protocol::SnapshotZone::State;
    msg::Warzone zone;
    zone.set_isdestroy(1);
    zone.set_id(5);
    EXPECT_EQ(Protocol::SnapshotZoneOf(zone).state, State::Destroyed);
    // The value 2 does not count as destroyed, so the flag is not a plain "nonzero means true".
    // The id 5 now decides the state.
    zone.set_isdestroy(2);
    EXPECT_EQ(Protocol::SnapshotZoneOf(zone).state, State::Revealed);
    EXPECT_EQ(Protocol::SnapshotZoneOf(zone).configId, 5);
    zone.set_id(0);
    zone.set_round(4);
    EXPECT_EQ(Protocol::SnapshotZoneOf(zone).state, State::Hidden);
    EXPECT_EQ(Protocol::SnapshotZoneOf(zone).revealRound, 4);
}

TEST(BattleSides, ExchangeOrderUsesTheFirstThreeEntries) {
    auto order = [](std::initializer_list<int> zones) {
        msg::CmdExchangeWarZone exchange;
        for (int z : zones) exchange.add_warzones(z);
        return Protocol::ExchangeOrder(exchange);
    };
    EXPECT_EQ(order({2, 0, 1}), (std::array<int, 3>{2, 0, 1}));
    EXPECT_EQ(order({1, 2, 0, 0}), (std::array<int, 3>{1, 2, 0}));
    EXPECT_FALSE(order({0, 1}).has_value());
    // A repeated zone would leave zone 2 without a place, so the whole order is refused.
    EXPECT_FALSE(order({0, 0, 1}).has_value());
    EXPECT_FALSE(order({0, 1, 3}).has_value());
    EXPECT_FALSE(order({-1, 1, 2}).has_value());
}

TEST(BattleSides, MessageKindsActedOn) {
    EXPECT_TRUE(Protocol::IsEffectActed(msg::SKILL_EXECUTE));
    EXPECT_TRUE(Protocol::IsEffectActed(msg::BUFF_TRIGGER));
    // The same type number can be applied as a Cmd step and still be ignored as an effect.
    EXPECT_FALSE(Protocol::IsEffectActed(msg::BUFF_START));
    EXPECT_FALSE(Protocol::IsEffectActed(msg::CMD_NULL));
    EXPECT_TRUE(Protocol::IsCmdApplied(msg::CARD_OPEN));
    EXPECT_FALSE(Protocol::IsCmdApplied(0));
    EXPECT_FALSE(Protocol::IsCmdApplied(6));

    msg::SyncLookOp op;
    op.set_type(1);
    EXPECT_EQ(Protocol::RoundPhaseOf(op), Protocol::RoundPhase::Input);
    op.set_type(2);
    EXPECT_EQ(Protocol::RoundPhaseOf(op), Protocol::RoundPhase::Look);
    op.set_type(3);
    EXPECT_EQ(Protocol::RoundPhaseOf(op), Protocol::RoundPhase::None);

    EXPECT_TRUE(Protocol::IsWarZoneGuid(99));
    EXPECT_FALSE(Protocol::IsWarZoneGuid(100));
}

// One second is 10,000,000 ticks. The Unix epoch lies 719162 days after 1 January of year 1, and
// 719162 * 86400 * 10,000,000 gives the first expected value. In the second case the offset of 8
// hours is added to the UTC ticks, not subtracted.
TEST(BattleSides, HeartbeatTicksCountFromYearOne) {
    EXPECT_EQ(Protocol::HeartbeatTicks(0, 0), 621355968000000000LL);
    // 2024-01-01 00:00:00 UTC is 1704067200 s; at UTC+8 the local clock reads 08:00.
    EXPECT_EQ(Protocol::HeartbeatTicks(1704067200LL * 1000000, 8 * 3600),
              638396640000000000LL + 8LL * 3600 * 10000000);
}

}  // namespace
