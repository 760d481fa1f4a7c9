/*
 * Translates the value blocks of battle effects into the changes they announce. Each ChangedValues
 * overload tests the block's bit map through HasChangedParam and fills only the announced
 * optionals, so a caller can tell "set to 0" from "not changed".
 */
#include "protocol/EffectTargets.h"

#include <algorithm>

namespace Protocol {

bool HasChangedParam(int32_t bitMap, int param) {
    // Must precede the shift, which is undefined for a negative count or one of 32 and more.
    if (param < 0 || param > 30) return false;
    // For bitMap 5, binary 101, parameters 0 and 2 are announced and 1 is not.
    return (static_cast<uint32_t>(bitMap) >> param) & 1u;
}

uint32_t ImmunityFlagsOf(int32_t immune) {
    switch (immune) {
        case 0:
            return IMMUNITY_NONE;
        case 1:
            return IMMUNITY_DISCARD;
        case 2:
            return IMMUNITY_DESTROY;
        case 3:
            return IMMUNITY_MOVE;
        case 4:
            return IMMUNITY_POWER_REDUCE;
        default:
            return IMMUNITY_SUB_MODE;
    }
}

bool IsCostAllowed(int32_t cost, const CostRange& range) {
    // The range is what is forbidden: {2, 3} refuses 2 and 3 and allows 1 and 4.
    return range.cleared() || cost < range.low || cost > range.high;
}

CardChange ChangedValues(const msg::TargetCard& card) {
    CardChange change;
    if (HasChangedParam(card.bitmap(), msg::POWER)) change.power = card.power();
    if (HasChangedParam(card.bitmap(), msg::COST)) change.cost = card.cost();
    if (HasChangedParam(card.bitmap(), msg::IMMUNE))
        change.immunity = ImmunityFlagsOf(card.immune());
    return change;
}

PlayerChange ChangedValues(const msg::TargetPlayer& player) {
    PlayerChange change;
    if (HasChangedParam(player.bitmap(), msg::ENERGY)) change.energy = player.energy();
    if (HasChangedParam(player.bitmap(), msg::ROUND_MAX_PUSH_NUM))
        change.playsLeft = player.maxpushnum();
    return change;
}

GridChange ChangedValues(const msg::TargetGrid& grid) {
    GridChange change;
    if (HasChangedParam(grid.bitmap(), msg::MAX_PUSH_NUM)) {
        change.cardLimit = std::min(kMaxCardsPerZoneSide, grid.maxpushnum());
    }
    if (HasChangedParam(grid.bitmap(), msg::PUSH_COST)) {
        if (grid.pushcost_size() == 0) {
            // A present but cleared range lifts the restriction, while an empty optional leaves
            // the old one in force.
            change.forbiddenCosts = CostRange{};
        } else if (grid.pushcost_size() >= 2) {
            change.forbiddenCosts = CostRange{grid.pushcost(0), grid.pushcost(1)};
        }
    }
    return change;
}

}  // namespace Protocol
