/*
 * Answers lookups by walking the loaded rows in table order and hands out pointers to those rows,
 * not copies. For a lobby function, IsMet first drops the rows whose condition fails, then
 * LockType ranks what is left.
 */
#include "data/tables/RankTemplateManager.h"

#include "data/tables/ResourceKey.h"

namespace Config {

void RankTemplateManager::OnPostProcess(RankConfig& data) {
    data.iconResourceIndex = AddressKey("UI/Common/Element/", data.Icon, ".prefab");
}

const RankConfig* RankTemplateManager::GetRankConfigByScore(int32_t rScore) const {
    for (const auto& [key, row] : dataIdMap())
        if (row.MinScore <= rScore && rScore < row.MaxScore) return &row;
    return nullptr;
}

std::vector<const RankRewardConfig*> RankRewardManager::GetSeasonRewards(int32_t seasonId) const {
    return dataIdMap().Where([&](const RankRewardConfig& row) { return row.SeasonID == seasonId; });
}

bool FunctionUnlockConfig::IsMet(int32_t level, int32_t rankScore) const {
    switch (UnlockType) {
        case 0:
            return true;
        case 1:
            return level >= UnlockPara;
        case 2:
            return rankScore >= UnlockPara;
        // An UnlockType other than 0, 1 or 2 never holds, so such a row can't decide a state,
        // whatever its UnlockPara.
        default:
            return false;
    }
}

FunctionUnlockManager::Unlock FunctionUnlockManager::GetFunctionState(int32_t functionId,
                                                                      int32_t level,
                                                                      int32_t rankScore) const {
    const FunctionUnlockConfig* best = nullptr;
    for (const auto& [key, row] : dataIdMap()) {
        if (row.FunctionID != functionId || !row.IsMet(level, rankScore)) continue;
        // The strict comparison keeps the earlier row on a tie.
        if (!best || row.LockType > best->LockType) best = &row;
    }
    Unlock result;
    if (!best) return result;
    result.row = best;
    result.state =
        best->LockType >= 2 ? State::Open : (best->LockType == 1 ? State::Locked : State::Hidden);
    // A tip goes out with a locked state only; a negative CommonTipID becomes 0.
    result.tipId = result.state == State::Locked && best->CommonTipID > 0 ? best->CommonTipID : 0;
    return result;
}

}  // namespace Config
