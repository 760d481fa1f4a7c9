/*
 * Pairs each activity table's row struct with a manager built on ConfigManagerBase. A struct's
 * Columns() ties column names to the fields they fill, and the managers reach the finished rows
 * through dataIdMap(). Single-row queries are answered inline here, while the plan, chain and
 * price queries are only declared. The plan and chain queries walk their whole table on each call,
 * so a caller that needs a result repeatedly does well to keep it.
 */
#pragma once
// The activity tables: the activity list, the daily box chain, check-in plans, VIP cards and
// collection plans.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/ConfigManagerBase.h"
#include "data/tables/ItemCount.h"

namespace Config {

struct ActivityConfig {
    // These are values of ActivityContentID, to be compared with what ContentKindOf returns. None
    // of them is 0, so the 0 returned for an activity without a row matches no kind.
    static constexpr int32_t kDailyBoxContent = 1;
    static constexpr int32_t kVipCardContent = 3;
    static constexpr int32_t kCollectionContent = 4;

    int32_t ID = 0;
    int32_t DisplaySort = 0;
    int32_t ActivityContentID = 0;
    int32_t ActivityContentPara = 0;
    // A string_view does not own its characters: a copy of the row still points at the same text
    // and is usable only as long as that text lives.
    std::string_view Name;
    std::string_view Desc;
    std::string_view ArtResource;
    int32_t GoodsID = 0;

    static const ColumnTable<ActivityConfig>& Columns() {
        using R = ActivityConfig;
        // Built on the first call and shared afterwards, as a function-local static. The column
        // name and the member are given separately, so a member can be renamed without changing
        // the table, but a new column needs its own entry here.
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Int("DisplaySort", &R::DisplaySort)
                                            .Int("ActivityContentID", &R::ActivityContentID)
                                            .Int("ActivityContentPara", &R::ActivityContentPara)
                                            .Text("Name", &R::Name)
                                            .Text("Desc", &R::Desc)
                                            .Text("ArtResource", &R::ArtResource)
                                            .Int("GoodsID", &R::GoodsID);
        return t;
    }
};

// The manager passes itself to the base as a template argument, which lets the base reach static
// members such as kClassName without a virtual call.
class ActivityTemplateManager final
    : public ConfigManagerBase<ActivityConfig, ActivityTemplateManager> {
  public:
    static constexpr std::string_view kClassName = "ActivityTemplateManager";

    // The activity's row, or nullptr for an identifier of 0 or below or without a row.
    [[nodiscard]] const ActivityConfig* Find(int32_t activityId) const {
        // Identifiers of 0 and below are turned away before the map is asked, so 0 can be used by
        // callers to mean no activity.
        return activityId > 0 ? dataIdMap().Find(activityId) : nullptr;
    }
    // Content kind and sort position; 0 for an activity without a row.
    int32_t ContentKindOf(int32_t activityId) const {
        // A row whose ActivityContentID is 0 gives the same answer as a missing row; use Find to
        // tell them apart.
        const ActivityConfig* row = Find(activityId);
        return row ? row->ActivityContentID : 0;
    }
    int32_t DisplaySortOf(int32_t activityId) const {
        // As with the content kind, 0 may be a real sort position or a missing row.
        const ActivityConfig* row = Find(activityId);
        return row ? row->DisplaySort : 0;
    }
    // The price of the VIP card of activity 3001 (global parameters 211001/211002) or 3002
    // (211003/211004); nothing for another activity or when a parameter is missing.
    [[nodiscard]] static std::optional<ItemCount> GetVipCardPrice(int32_t activityId);
};

// One box of the daily chain: the item it counts, how many are needed, and the icon to show.
// GetChain orders the boxes by ID, so the IDs decide their place in the chain.
struct DailyBoxConfig {
    int32_t ID = 0;
    int32_t NeedItemID = 0;
    int32_t NeedItemCount = 0;
    std::string_view AwardBoxIcon;
    int32_t AwardBoxIconIndex = 0;  // derived: "Atalas/ItemIcon_L/<icon>.png", -1 without picture

    // Reported count over NeedItemCount; 0 when NeedItemCount is 0 or less (the box never fills).
    float Progress(int32_t reportedCount) const {
        // The result is not capped: 15 reported of 10 needed gives 1.5. The casts keep the
        // fraction, as 3 of 4 would be 0 in integer division instead of 0.75. The test on
        // NeedItemCount also keeps the division away from zero.
        return NeedItemCount > 0
                   ? static_cast<float>(reportedCount) / static_cast<float>(NeedItemCount)
                   : 0.0f;
    }

    static const ColumnTable<DailyBoxConfig>& Columns() {
        using R = DailyBoxConfig;
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Int("NeedItemID", &R::NeedItemID)
                                            .Int("NeedItemCount", &R::NeedItemCount)
                                            .Address("AwardBoxIcon", &R::AwardBoxIcon)
                                            .Int("AwardBoxIconIndex", &R::AwardBoxIconIndex);
        return t;
    }
};

class ActivityDailyBoxManager final
    : public ConfigManagerBase<DailyBoxConfig, ActivityDailyBoxManager> {
  public:
    static constexpr std::string_view kClassName = "ActivityDailyBoxManager";

    // The whole chain in ascending ID.
    [[nodiscard]] std::vector<const DailyBoxConfig*> GetChain() const;

  protected:
    // Needs AwardBoxIcon to be filled already, and replaces whatever AwardBoxIconIndex held
    // before.
    void OnPostProcess(DailyBoxConfig& data) override;
};

// One reward day of a check-in plan. Rows of several plans share the table and are told apart by
// PlanID; GetPlanDays takes the day from a row's place among its plan's rows, not from
// CheckInTimes.
struct ActivityCheckInConfig {
    int32_t ID = 0;
    int32_t PlanID = 0;
    int32_t Unlock = 0;
    int32_t Type = 0;
    int32_t CheckInTimes = 0;
    int32_t RewardItem_1_Id = 0;
    int32_t RewardItem_1_Count = 0;

    static const ColumnTable<ActivityCheckInConfig>& Columns() {
        using R = ActivityCheckInConfig;
        static const ColumnTable<R> t = ColumnTable<R>()
                                            .Int("ID", &R::ID)
                                            .Int("PlanID", &R::PlanID)
                                            .Int("Unlock", &R::Unlock)
                                            .Int("Type", &R::Type)
                                            .Int("CheckInTimes", &R::CheckInTimes)
                                            .Int("RewardItem_1_Id", &R::RewardItem_1_Id)
                                            .Int("RewardItem_1_Count", &R::RewardItem_1_Count);
        return t;
    }
};

class ActivityCheckInManager final
    : public ConfigManagerBase<ActivityCheckInConfig, ActivityCheckInManager> {
  public:
    static constexpr std::string_view kClassName = "ActivityCheckInManager";

    // The day rewards of a plan: its rows in table order are days 1, 2, 3...
    [[nodiscard]] std::vector<ItemCount> GetPlanDays(int32_t planId) const;
};

// Rewards of a VIP card: two slots for the purchase and one for each daily reward. The item price
// is not in this row; ActivityTemplateManager::GetVipCardPrice reads it from the global
// parameters.
struct VipCardConfig {
    int32_t ID = 0;
    int32_t ChargeGoodsID = 0;
    int32_t Duration = 0;
    int32_t BuyRewardItem_1_Id = 0;
    int32_t BuyRewardItem_1_Count = 0;
    int32_t BuyRewardItem_2_Id = 0;
    int32_t BuyRewardItem_2_Count = 0;
    int32_t DailyRewardItem_1_Id = 0;
    int32_t DailyRewardItem_1_Count = 0;

    // Purchase rewards with a count above 0, in slot order.
    std::vector<ItemCount> PurchaseRewards() const {
        std::vector<ItemCount> out;
        // Each slot is tested alone, so a place in the result is not a slot number: with counts 0
        // and 5 the list holds one entry, the item of slot 2.
        if (BuyRewardItem_1_Count > 0) out.push_back({BuyRewardItem_1_Id, BuyRewardItem_1_Count});
        if (BuyRewardItem_2_Count > 0) out.push_back({BuyRewardItem_2_Id, BuyRewardItem_2_Count});
        return out;
    }
    // The daily reward, listed whatever its count.
    ItemCount DailyReward() const { return {DailyRewardItem_1_Id, DailyRewardItem_1_Count}; }

    static const ColumnTable<VipCardConfig>& Columns() {
        using R = VipCardConfig;
        static const ColumnTable<R> t =
            ColumnTable<R>()
                .Int("ID", &R::ID)
                .Int("ChargeGoodsID", &R::ChargeGoodsID)
                .Int("Duration", &R::Duration)
                .Int("BuyRewardItem_1_Id", &R::BuyRewardItem_1_Id)
                .Int("BuyRewardItem_1_Count", &R::BuyRewardItem_1_Count)
                .Int("BuyRewardItem_2_Id", &R::BuyRewardItem_2_Id)
                .Int("BuyRewardItem_2_Count", &R::BuyRewardItem_2_Count)
                .Int("DailyRewardItem_1_Id", &R::DailyRewardItem_1_Id)
                .Int("DailyRewardItem_1_Count", &R::DailyRewardItem_1_Count);
        return t;
    }
};

// Adds no query of its own; rows are reached through the inherited dataIdMap().
class ActivityVipCardManager final
    : public ConfigManagerBase<VipCardConfig, ActivityVipCardManager> {
  public:
    static constexpr std::string_view kClassName = "ActivityVipCardManager";
};

// One step of a collection plan, linking a PlanID to a TaskID. A plan has as many steps as it has
// rows.
struct CollectionConfig {
    int32_t ID = 0;
    int32_t PlanID = 0;
    int32_t TaskID = 0;

    static const ColumnTable<CollectionConfig>& Columns() {
        using R = CollectionConfig;
        static const ColumnTable<R> t =
            ColumnTable<R>().Int("ID", &R::ID).Int("PlanID", &R::PlanID).Int("TaskID", &R::TaskID);
        return t;
    }
};

class CollectionManager final : public ConfigManagerBase<CollectionConfig, CollectionManager> {
  public:
    static constexpr std::string_view kClassName = "CollectionManager";

    // The steps of a plan, in table order.
    [[nodiscard]] std::vector<const CollectionConfig*> GetPlanSteps(int32_t planId) const;
};

}  // namespace Config
