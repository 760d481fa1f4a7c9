/*
 * Feeds hand-made value blocks to the ChangedValues overloads and checks which changes come out.
 * The fields are filled first and only the bit map varies afterwards, so the tests show that the
 * bits decide and not the field contents. The remaining tests cover the immunity table, the cost
 * range and the limits of the bit map.
 */
#include "protocol/EffectTargets.h"

#include <gtest/gtest.h>

namespace {

TEST(EffectTargets, CardValuesOfSetBitsOnly) {
    msg::TargetCard card;
    card.set_power(9);
    card.set_cost(4);
    card.set_immune(3);

    card.set_bitmap(5);  // power and immunity; the cost stays whatever Cost holds
    auto change = Protocol::ChangedValues(card);
    EXPECT_EQ(change.power, 9);
    EXPECT_FALSE(change.cost.has_value());
    EXPECT_EQ(change.immunity, Protocol::IMMUNITY_MOVE);

    // Bit 1 alone is the cost, so the power of 9 still in the block must not come through.
    card.set_bitmap(2);
    change = Protocol::ChangedValues(card);
    EXPECT_FALSE(change.power.has_value());
    EXPECT_EQ(change.cost, 4);

    card.set_bitmap(0);
    change = Protocol::ChangedValues(card);
    EXPECT_FALSE(change.power || change.cost || change.immunity);
}

TEST(EffectTargets, ImmunityKinds) {
    struct Case {
        int immune;
        uint32_t flags;
    };
    // The wire value is a kind, not a flag: 3 gives flag 4. Kinds outside 0 to 4, negative ones
    // included, give 2 + 4 + 8 = 14.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 8}, {5, 14}, {9, 14}, {-1, 14}};
    for (const Case& c : cases) EXPECT_EQ(Protocol::ImmunityFlagsOf(c.immune), c.flags) << c.immune;
}

TEST(EffectTargets, PlayerValues) {
    msg::TargetPlayer player;
    player.set_energy(6);
    player.set_maxpushnum(2);
    player.set_bitmap(2);
    auto change = Protocol::ChangedValues(player);
    EXPECT_FALSE(change.energy.has_value());
    EXPECT_EQ(change.playsLeft, 2);
    // 3 sets bits 0 and 1, which adds the energy to the plays left.
    player.set_bitmap(3);
    EXPECT_EQ(Protocol::ChangedValues(player).energy, 6);
}

TEST(EffectTargets, GridLimitIsCappedAndCostRangeSetOrCleared) {
    msg::TargetGrid grid;
    // Announces limit, power and cost range together; the limit of 7 set below is above the cap
    // and must read as 4.
    grid.set_bitmap(1 | 2 | 4);
    grid.set_maxpushnum(7);
    grid.set_power(50);
    auto change = Protocol::ChangedValues(grid);
    EXPECT_EQ(change.cardLimit, 4);
    ASSERT_TRUE(change.forbiddenCosts.has_value());  // empty list: no restriction
    // Present and cleared is the order to lift the restriction, unlike the missing value in the
    // next step.
    EXPECT_TRUE(change.forbiddenCosts->cleared());

    grid.add_pushcost(2);
    EXPECT_FALSE(
        Protocol::ChangedValues(grid).forbiddenCosts.has_value());  // one value names no range
    grid.add_pushcost(3);
    change = Protocol::ChangedValues(grid);
    ASSERT_TRUE(change.forbiddenCosts.has_value());
    EXPECT_EQ(*change.forbiddenCosts, (Protocol::CostRange{2, 3}));
    EXPECT_TRUE(Protocol::IsCostAllowed(1, *change.forbiddenCosts));
    EXPECT_FALSE(Protocol::IsCostAllowed(2, *change.forbiddenCosts));
    EXPECT_FALSE(Protocol::IsCostAllowed(3, *change.forbiddenCosts));
    EXPECT_TRUE(Protocol::IsCostAllowed(4, *change.forbiddenCosts));
    EXPECT_TRUE(Protocol::IsCostAllowed(3, Protocol::CostRange{}));

    grid.set_bitmap(2);  // GRID_POWER alone changes nothing the client applies
    change = Protocol::ChangedValues(grid);
    EXPECT_FALSE(change.cardLimit || change.forbiddenCosts);
}

TEST(EffectTargets, BitsOutsideTheWordAreNeverSet) {
    // -1 has all 32 bits set, so false here can come only from the check on the parameter number.
    EXPECT_FALSE(Protocol::HasChangedParam(-1, 31));
    EXPECT_FALSE(Protocol::HasChangedParam(-1, -1));
    EXPECT_TRUE(Protocol::HasChangedParam(-1, 30));
}

}  // namespace
