/*
 * Works out what the task and season-pass rows do not store directly: the list of filled reward
 * slots, the finished task description, the week of a task and the rewards of one plan. Only the
 * description is stored back in its row, by the task manager while loading.
 */
#include "data/tables/TaskItemTemplateManager.h"

#include "containers/StringMap.h"
#include "data/tables/GameUtility.h"

namespace Config {

std::vector<ItemCount> TaskItemConfig::Rewards() const {
    std::vector<ItemCount> out;
    // Only the item decides; the count is not checked. With slot 2 empty, slot 3 becomes element
    // 1, so a position here is not a slot number.
    if (Reward_1_ItemID > 0) out.push_back({Reward_1_ItemID, Reward_1_ItemCount});
    if (Reward_2_ItemID > 0) out.push_back({Reward_2_ItemID, Reward_2_ItemCount});
    if (Reward_3_ItemID > 0) out.push_back({Reward_3_ItemID, Reward_3_ItemCount});
    return out;
}

std::string TaskItemTemplateManager::SetDescParam(const TaskItemConfig& row) {
    const std::string& goal = Qk::StingHelperEx::ToCacheString(row.GoalPara);
    // For goal kind 22 a condition of 3 becomes the text under "global_card_quality_3"; other
    // kinds show the plain number.
    const std::string condition =
        row.GoalID == TaskItemConfig::kQualityGoal
            ? GameUtility::GetLanguageByKey("global_card_quality_" +
                                            Qk::StingHelperEx::ToCacheString(row.GoalConditionPara))
            : Qk::StingHelperEx::ToCacheString(row.GoalConditionPara);
    return GameUtility::GetLanguageByKey(std::string_view(row.Desc), goal, condition);
}

int32_t BattlePassConfig::WeekOfTask(int32_t class2) const {
    const int32_t series[] = {TaskSeries_1_Class2ID, TaskSeries_2_Class2ID, TaskSeries_3_Class2ID,
                              TaskSeries_4_Class2ID, TaskSeries_5_Class2ID, TaskSeries_6_Class2ID};
    for (int32_t week = 0; week < 6; ++week)
        if (series[week] == class2) return week + 1;
    return 0;
}

std::vector<const BattlePassLvRewardConfig*> BattlePassLvRewardManager::GetPlanRewards(
    int32_t planId) const {
    return dataIdMap().Where(
        [&](const BattlePassLvRewardConfig& row) { return row.PlanID == planId; });
}

}  // namespace Config
