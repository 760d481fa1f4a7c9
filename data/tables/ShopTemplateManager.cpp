/*
 * Follows the links from a shop to its goods and from goods to their charge row by scanning whole
 * tables, and derives the charge icon's key.
 */
#include "data/tables/ShopTemplateManager.h"

#include "data/tables/ResourceKey.h"

namespace Config {

const GoodsConfig* GoodsTemplateManager::FirstGoodsOfShop(int32_t shopId) const {
    for (const auto& [key, row] : dataIdMap())
        if (row.ShopID == shopId) return &row;
    return nullptr;
}

void ChargeTemplateManager::OnPostProcess(ChargeTemplateConfig& data) {
    data.IconResourceIndex = AddressKeyOrNone("Atalas/Home/Shop/", data.Icon, ".png");
}

const ChargeTemplateConfig* ChargeTemplateManager::FindChargeForGoods(const GoodsConfig& goods,
                                                                      int32_t channel) const {
    // No early return here: a later match replaces an earlier one, so with duplicates the last row
    // decides.
    const ChargeTemplateConfig* found = nullptr;
    for (const auto& [key, row] : dataIdMap())
        if (row.ChannelType == channel && row.ChargeGoodsID == goods.ObjectID) found = &row;
    return found;
}

}  // namespace Config
