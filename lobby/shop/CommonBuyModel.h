#pragma once
// The buy dialog's model: the goods being bought, the chosen quantity within what the price
// currency pays for, and the purchase itself (the shop-buy request for item-priced goods, a
// payment order for real-money goods).
#include <cstdint>
#include <memory>
#include <string>

#include "protocol/Messages.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Lobby {

class GoodItem;

// True when the player holds `count` of the price item `itemId` (a count of 0 is free); else opens
// tip 2090006 with the item's name, logs "物品{0}数量不足" and gives false. Every purchase asks it
// before its request.
[[nodiscard]] bool CanPayOrTell(int32_t itemId, int32_t count);

class CommonBuyModel : public Framework::Core::ViewModel {
  public:
    static constexpr int32_t kRealMoney = 209;

    std::string GoodName, GoodQuality, GoodDesc, ChargeKey;
    int32_t GoodIcon = 0, ConsumeType = 0, ConsumeID = 0, UnitPrice = 0, CurrencyImage = 0;
    bool ConsumeIsCharge = false;
    // The player's count of the price currency when the dialog was filled (the records' value,
    // shown beside the price so the player sees what a purchase can draw on).
    int32_t OwnedCount = 0;

    int32_t GoodMaxLimited() const { return maxLimited_; }
    int32_t CurrSelectNum() const { return selectNum_; }
    void SetCurrSelectNum(int32_t v);
    bool GoodIsBulkBuy() const { return maxLimited_ > 0; }
    int32_t TotalPrice() const { return UnitPrice * selectNum_; }
    const std::shared_ptr<GoodItem>& CurrGoodItem() const { return mGoodItem; }

    void SetCurrGoodItem(std::shared_ptr<GoodItem> goods);
    void ChangeCurrNum(int32_t delta);
    void CurrMaxNum();
    void BuyItem();
    void SerGetPayInfo();
    void BuyPayItem(const msg::OrderId& order);

  private:
    void SetGoodMaxLimited(int32_t v);
    std::shared_ptr<GoodItem> mGoodItem;
    int32_t maxLimited_ = 0, selectNum_ = 0;
};

}  // namespace Lobby
