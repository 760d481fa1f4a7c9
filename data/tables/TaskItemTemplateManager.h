/*
 * Each table here is a row struct, whose Columns() binds header names to fields, and a manager
 * that loads and holds those rows through ConfigManagerBase. The task manager alone adds a step
 * after reading a row, which fills Desc2; the other three keep their rows as read. Questions that
 * span several fields or rows, such as the week of a task or the rewards of a plan, are answered
 * on demand and not stored.
 */
#pragma once
// The task table (with each task's finished description), the season table, the season-pass table
// and the pass level-reward table.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/ConfigManagerBase.h"
#include "data/tables/ItemCount.h"

namespace Config {

// The text fields of the row are views that own nothing, so the text behind them must outlive it.
// Desc2 is a string of its own because its text is put together at load time and stands in no
// cell.
struct TaskItemConfig {
    static constexpr int32_t BEGINNER_TASK = 1;
    static constexpr int32_t DAY_TASK = 2;
    static constexpr int32_t PERMIT_TASK = 3;
    static constexpr int32_t WEEK_TASK = 4;
    // SetDescParam tests GoalID against this value to decide how the condition is worded.
    static constexpr int32_t kQualityGoal = 22;  // GoalConditionPara is a card quality

    int32_t ID = 0;
    int32_t Class1 = 0;
    int32_t Class2 = 0;
    // A language key, not the text to show; the readable form is in Desc2.
    std::string_view Desc;
    int32_t Type = 0;
    int32_t GoalID = 0;
    // Its meaning depends on GoalID: a card quality for kQualityGoal, otherwise a number that goes
    // into the description unchanged.
    int32_t GoalConditionPara = 0;
    // Fills {0} of the description, while GoalConditionPara fills {1}.
    int32_t GoalPara = 0;
    // An item of 0 or below marks the slot as unused, and Rewards() then ignores its count.
    int32_t Reward_1_ItemID = 0;
    int32_t Reward_1_ItemCount = 0;
    int32_t Reward_2_ItemID = 0;
    int32_t Reward_2_ItemCount = 0;
    int32_t Reward_3_ItemID = 0;
    int32_t Reward_3_ItemCount = 0;
    std::string Desc2;  // derived: the finished description

    // The reward slots whose item is above 0, slot 1 first.
    std::vector<ItemCount> Rewards() const;

    // Built once, on the first call, and returned by reference from then on. A new field stays at
    // its default until it is bound here as well.
    static const ColumnTable<TaskItemConfig>& Columns() {
        using R = TaskItemConfig;
        // Desc2 is bound like any other column, but OnPostProcess overwrites whatever a cell put
        // there.
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Int("Class1", &R::Class1)
                                            .Int("Class2", &R::Class2)
                                            .Text("Desc", &R::Desc)
                                            .Int("Type", &R::Type)
                                            .Int("GoalID", &R::GoalID)
                                            .Int("GoalConditionPara", &R::GoalConditionPara)
                                            .Int("GoalPara", &R::GoalPara)
                                            .Int("Reward_1_ItemID", &R::Reward_1_ItemID)
                                            .Int("Reward_1_ItemCount", &R::Reward_1_ItemCount)
                                            .Int("Reward_2_ItemID", &R::Reward_2_ItemID)
                                            .Int("Reward_2_ItemCount", &R::Reward_2_ItemCount)
                                            .Int("Reward_3_ItemID", &R::Reward_3_ItemID)
                                            .Int("Reward_3_ItemCount", &R::Reward_3_ItemCount)
                                            .Text("Desc2", &R::Desc2);
        return t;
    }
};

// Passes itself to the base as a template argument, as do the other managers here, so the base can
// reach the static members of the concrete class.
class TaskItemTemplateManager final
    : public ConfigManagerBase<TaskItemConfig, TaskItemTemplateManager> {
  public:
    static constexpr std::string_view kClassName = "TaskItemTemplateManager";

    // The finished description: the language text of Desc with {0} the goal amount and {1} the
    // condition (for goal kind 22 the text of "global_card_quality_<n>"); unformatted when the text
    // names placeholders beyond these two.
    static std::string SetDescParam(const TaskItemConfig& row);

  protected:
    // Runs once the cells are in the row, since the description needs Desc, GoalID and both goal
    // numbers. The language texts must be loaded by then. Desc2 keeps the wording found at that
    // moment; SetDescParam can build it again from the same row.
    void OnPostProcess(TaskItemConfig& data) override { data.Desc2 = SetDescParam(data); }
};

// Both times stay as the text of their cells; nothing in this row parses or checks them.
struct SeasonConfig {
    int32_t ID = 0;
    std::string_view Name;
    std::string_view OpenTime;
    std::string_view CloseTime;

    static const ColumnTable<SeasonConfig>& Columns() {
        using R = SeasonConfig;
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Text("Name", &R::Name)
                                            .Text("OpenTime", &R::OpenTime)
                                            .Text("CloseTime", &R::CloseTime);
        return t;
    }
};

// Has no step of its own after reading, so a season row holds just what its cells gave.
class SeasonTemplateManager final : public ConfigManagerBase<SeasonConfig, SeasonTemplateManager> {
  public:
    static constexpr std::string_view kClassName = "SeasonTemplateManager";
};

// Holds up to six task series, one for each week. The number in a field name is the week that
// WeekOfTask returns, so a task whose Class2 equals TaskSeries_3_Class2ID belongs to week 3.
struct BattlePassConfig {
    int32_t ID = 0;
    std::string_view Name;
    int32_t Season = 0;
    int32_t LvRewardPlanID = 0;
    std::string_view OpenTime;
    std::string_view CloseTime;
    // Compared with the Class2 of a task. If two weeks hold the same value, the lower week wins.
    int32_t TaskSeries_1_Class2ID = 0;
    // Series 1 alone has an unlock time; the columns of the other five give just a class and a
    // name.
    int32_t TaskSeries_1_UnlockTime = 0;
    std::string_view TaskSeries_1_Name;
    int32_t TaskSeries_2_Class2ID = 0;
    std::string_view TaskSeries_2_Name;
    int32_t TaskSeries_3_Class2ID = 0;
    std::string_view TaskSeries_3_Name;
    int32_t TaskSeries_4_Class2ID = 0;
    std::string_view TaskSeries_4_Name;
    int32_t TaskSeries_5_Class2ID = 0;
    std::string_view TaskSeries_5_Name;
    int32_t TaskSeries_6_Class2ID = 0;
    std::string_view TaskSeries_6_Name;
    std::string_view ArtResource;

    // The week (1..6) whose series column equals a pass task's Class2, the first one that does;
    // 0 when no week holds it.
    int32_t WeekOfTask(int32_t class2) const;

    // The six series are bound one by one. Adding a seventh means a new field, a binding here, and
    // a longer array and loop bound in WeekOfTask.
    static const ColumnTable<BattlePassConfig>& Columns() {
        using R = BattlePassConfig;
        static const ColumnTable<R> t =
            ColumnTable<R>()
                .Int("ID", &R::ID)
                .Text("Name", &R::Name)
                .Int("Season", &R::Season)
                .Int("LvRewardPlanID", &R::LvRewardPlanID)
                .Text("OpenTime", &R::OpenTime)
                .Text("CloseTime", &R::CloseTime)
                .Int("TaskSeries_1_Class2ID", &R::TaskSeries_1_Class2ID)
                .Int("TaskSeries_1_UnlockTime", &R::TaskSeries_1_UnlockTime)
                .Text("TaskSeries_1_Name", &R::TaskSeries_1_Name)
                .Int("TaskSeries_2_Class2ID", &R::TaskSeries_2_Class2ID)
                .Text("TaskSeries_2_Name", &R::TaskSeries_2_Name)
                .Int("TaskSeries_3_Class2ID", &R::TaskSeries_3_Class2ID)
                .Text("TaskSeries_3_Name", &R::TaskSeries_3_Name)
                .Int("TaskSeries_4_Class2ID", &R::TaskSeries_4_Class2ID)
                .Text("TaskSeries_4_Name", &R::TaskSeries_4_Name)
                .Int("TaskSeries_5_Class2ID", &R::TaskSeries_5_Class2ID)
                .Text("TaskSeries_5_Name", &R::TaskSeries_5_Name)
                .Int("TaskSeries_6_Class2ID", &R::TaskSeries_6_Class2ID)
                .Text("TaskSeries_6_Name", &R::TaskSeries_6_Name)
                .Text("ArtResource", &R::ArtResource);
        return t;
    }
};

// Adds only its name to the base; the week lookup sits on the row because it needs one pass and no
// other rows.
class BattlePassTemplateManager final
    : public ConfigManagerBase<BattlePassConfig, BattlePassTemplateManager> {
  public:
    static constexpr std::string_view kClassName = "BattlePassTemplateManager";
};

// One row is one reward, a single item with its count, so a plan is spread over as many rows as it
// has rewards. PlanID ties them together, while ID identifies the row itself.
struct BattlePassLvRewardConfig {
    int32_t ID = 0;
    int32_t PlanID = 0;
    int32_t Level = 0;
    int32_t LevelExp = 0;
    // Kept as a number like the other columns, as is IsKeyReward; nothing here limits either to 0
    // and 1.
    int32_t IsPayReward = 0;
    int32_t RewardItemID = 0;
    int32_t RewardItemCount = 0;
    int32_t IsKeyReward = 0;

    static const ColumnTable<BattlePassLvRewardConfig>& Columns() {
        using R = BattlePassLvRewardConfig;
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Int("PlanID", &R::PlanID)
                                            .Int("Level", &R::Level)
                                            .Int("LevelExp", &R::LevelExp)
                                            .Int("IsPayReward", &R::IsPayReward)
                                            .Int("RewardItemID", &R::RewardItemID)
                                            .Int("RewardItemCount", &R::RewardItemCount)
                                            .Int("IsKeyReward", &R::IsKeyReward);
        return t;
    }
};

// Rows are held by ID, so GetPlanRewards has to select by PlanID across the table. A plan without
// rows gives an empty list. The result holds pointers to rows, not copies, so it must not be used
// after those rows are gone.
class BattlePassLvRewardManager final
    : public ConfigManagerBase<BattlePassLvRewardConfig, BattlePassLvRewardManager> {
  public:
    static constexpr std::string_view kClassName = "BattlePassLvRewardManager";

    // The rewards of one plan, in table order.
    [[nodiscard]] std::vector<const BattlePassLvRewardConfig*> GetPlanRewards(int32_t planId) const;
};

}  // namespace Config
