/*
 * Answers the activity lookups that need more than a find by key: a price put together from two
 * global parameters, and lists gathered by walking a table. Row lists hand out pointers to table
 * rows, while the check-in list holds copied item and count pairs. One hook derives the icon key
 * of a daily box row.
 */
#include "data/tables/ActivityTemplateManager.h"

#include <algorithm>

#include "data/tables/CommonTipManager.h"
#include "data/tables/ResourceKey.h"

namespace Config {

std::optional<ItemCount> ActivityTemplateManager::GetVipCardPrice(int32_t activityId) {
    int32_t itemParam = 0;
    int32_t countParam = 0;
    if (activityId == 3001) {
        itemParam = PublicGlobalParaManager::kVipCard1PriceItem;
        countParam = PublicGlobalParaManager::kVipCard1PriceCount;
    } else if (activityId == 3002) {
        itemParam = PublicGlobalParaManager::kVipCard2PriceItem;
        countParam = PublicGlobalParaManager::kVipCard2PriceCount;
    } else {
        return std::nullopt;
    }
    const PublicGlobalParaManager* params = PublicGlobalParaManager::instance();
    // A price is given only when the parameter table and both of its values are there, so no
    // caller sees an item with a made-up count.
    if (!params) return std::nullopt;
    auto item = params->GetInt(itemParam);
    auto count = params->GetInt(countParam);
    if (!item || !count) return std::nullopt;
    return ItemCount{*item, *count};
}

void ActivityDailyBoxManager::OnPostProcess(DailyBoxConfig& data) {
    data.AwardBoxIconIndex = AddressKeyOrNone("Atalas/ItemIcon_L/", data.AwardBoxIcon, ".png");
}

std::vector<const DailyBoxConfig*> ActivityDailyBoxManager::GetChain() const {
    std::vector<const DailyBoxConfig*> out =
        dataIdMap().Where([](const DailyBoxConfig&) { return true; });
    // Order comes from ID and not from the table: rows 3, 1, 2 come out as 1, 2, 3.
    std::stable_sort(out.begin(), out.end(), [](const DailyBoxConfig* a, const DailyBoxConfig* b) {
        return a->ID < b->ID;
    });
    return out;
}

std::vector<ItemCount> ActivityCheckInManager::GetPlanDays(int32_t planId) const {
    std::vector<ItemCount> out;
    // A row with count 0 is kept, since dropping it would move every later day forward by one.
    for (const auto& [key, row] : dataIdMap())
        if (row.PlanID == planId) out.push_back({row.RewardItem_1_Id, row.RewardItem_1_Count});
    return out;
}

std::vector<const CollectionConfig*> CollectionManager::GetPlanSteps(int32_t planId) const {
    return dataIdMap().Where([&](const CollectionConfig& row) { return row.PlanID == planId; });
}

}  // namespace Config
