#pragma once
// One shop goods entry: what the shop lists, the buy dialog and the card goods panel bind to. The
// model fills it from its goods row (and, for the random shop, from the server's goods); the
// server's bought count is the one value that changes afterwards.
#include <cstdint>
#include <memory>
#include <string>

#include "lobby/core/ItemModel.h"
#include "protocol/Messages.h"
#include "shell/framework/ObservableList.h"

namespace Config {
struct GoodsConfig;
struct ChargeTemplateConfig;
}  // namespace Config

namespace Lobby {

class GoodItem : public Framework::Core::ViewModel {
  public:
    int32_t ShopID = 0, GoodID = 0, ItemID = 0, CardID = 0;
    std::string GoodName, GoodDesc;
    bool IsCard = false, IsItem = false;
    std::shared_ptr<ItemModel> ItemInfo = std::make_shared<ItemModel>();
    std::string ItemBaseImage, ItemQualityImage;
    int32_t ItemNum = 0, AddItemNum = 0, ItemIconImage = 0;
    bool IsAddItem = false;
    int32_t ConsumeType = 0, ConsumeID = 0, ConsumeCount = 0;
    bool ConsumeIsCharge = false;
    std::string ChargeKey;
    // The charge row of real-money goods on the running channel (applied by SetCardID).
    const Config::ChargeTemplateConfig* ChargeConfig = nullptr;
    int32_t BuyInBulkLimited = 0, BuyCountLimited = 0, StackCount = 0, Slot = 0;
    std::string Icon;

    int32_t BuyLimit() const { return buyLimit_; }
    void SetBuyLimit(int32_t v);

    bool IsSellOut() const { return BuyCountLimited > 0 && buyLimit_ >= BuyCountLimited; }
    bool IsFree() const { return ConsumeCount == 0; }
    bool IsLimit() const { return BuyCountLimited > 0; }
    // The price item's icon key, or its id without an item row.
    int32_t ConsumeIcon() const;

    void SetGoodData(const Config::GoodsConfig& row);
    void SetGoodDataFromSer(const msg::Goods& goods);
    void SetCardID();
    void SetItemInfo();
    // Real-money goods take their price, product id and counts from the charge row.
    void SetChargeData(const Config::ChargeTemplateConfig& charge);

  private:
    // Announces every filled property at once (bound views redraw).
    void AnnounceAll();
    int32_t buyLimit_ = 0;
};

using GoodItemPtr = std::shared_ptr<GoodItem>;
using GoodItemList = Framework::Core::ObservableList<GoodItemPtr>;

// A registration getter reading a plain field of a view model (shop goods, buy dialog).
template <typename M, typename T>
auto BoundField(T M::*f) {
    return [f](const M& m) { return m.*f; };
}

// The charge row of goods selling `objectId` on `channel` (the last matching row), or none.
[[nodiscard]] const Config::ChargeTemplateConfig* ChargeRowOf(int32_t objectId, int32_t channel);

// The charge row that prices goods selling `objectId` in this client: the running channel's
// (as ChargeRowOf). The desktop build runs on no channel edition (the editor channel, -1): when
// no row names it, the goods take the first row the charge table holds for them, so the shop
// still lists them with a price; none when the table has no row for them at all.
[[nodiscard]] const Config::ChargeTemplateConfig* ClientChargeRowOf(int32_t objectId,
                                                                    int32_t channel);

}  // namespace Lobby
