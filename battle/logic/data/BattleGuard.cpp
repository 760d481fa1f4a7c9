/*
 * Range checks for indices and player sides: a valid value passes silently, a bad one is logged
 * and gives false; with a count of 0 every index fails.
 */
#include "battle/logic/data/BattleGuard.h"

#include "containers/GLog.h"

namespace Battle::Data {

bool GuardIndex(int64_t index, int64_t count, std::string_view what) {
    if (index >= 0 && index < count) return true;
    Qk::GLog::LogErrorFormat("{0}: {1} is outside 0..{2}", what, index, count - 1);
    return false;
}

bool GuardSide(int side, std::string_view playerId, std::string_view what) {
    if (side == 0 || side == 1) return true;
    Qk::GLog::LogErrorFormat("{0}: player {1} is not in this battle", what, playerId);
    return false;
}

}  // namespace Battle::Data
