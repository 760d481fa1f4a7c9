/*
 * Derives each item's icon key and answers the type and level queries by scanning the rows.
 */
#include "data/tables/ItemTemplateManager.h"

#include "data/tables/ResourceKey.h"

namespace Config {

void ItemTemplateManager::OnPostProcess(ItemConfig& data) {
    data.IconResourceIndex = AddressKeyOrNone("Atalas/ItemIcon_L/", data.Icon, ".png");
}

std::vector<const ItemConfig*> ItemTemplateManager::GetItemConfigsByType1(int32_t nType1) const {
    return dataIdMap().Where([&](const ItemConfig& row) { return row.Type1 == nType1; });
}

std::vector<const ItemConfig*> ItemTemplateManager::GetItemConfigsByType2(int32_t nType2) const {
    return dataIdMap().Where([&](const ItemConfig& row) { return row.Type2 == nType2; });
}

// Scans by the Level column, because the map's key need not equal the level; hence the cost grows
// with the number of rows.
std::optional<int32_t> RoleLevelTemplateManager::FindLevelExp(int32_t level) const {
    for (const auto& [key, row] : dataIdMap())
        if (row.Level == level) return row.LevelExp;
    return std::nullopt;
}

}  // namespace Config
