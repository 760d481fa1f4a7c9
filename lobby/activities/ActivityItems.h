#pragma once
// The cells of the activity window: one gift shop's offer, one VIP card activity, and one task of
// the open collection activity.
#include <cstdint>
#include <memory>
#include <string>

#include "lobby/tasks/BaseTaskItem.h"

namespace Config {
struct ActivityConfig;
struct ChargeTemplateConfig;
struct VipCardConfig;
}  // namespace Config

namespace Lobby {

// One gift shop (a shop at position 2) selling its first goods row.
class ActivityGiftItem : public Framework::Core::ViewModel {
  public:
    // ---- from the shop row ----
    std::string ShopName;
    bool IsOpen() const { return isOpen_; }
    void SetIsOpen(bool v);
    std::string ArtResource;
    int32_t DisplaySort = 0;
    // ---- from the goods row ----
    int32_t ShopID = 0, GoodID = 0, ItemID = 0, ConsumeType = 0, ConsumeID = 0, ConsumeCount = 0,
            BuyInBulkLimited = 0, BuyCountLimited = 0;
    std::string GoodName;
    int32_t BuyLimit() const { return buyLimit_; }
    void SetBuyLimit(int32_t v);
    const std::shared_ptr<ItemModelList>& RewardList() const { return rewardList_; }
    bool ConsumeIsCharge = false;
    std::string ChargeKey;
    const Config::ChargeTemplateConfig* ChargeConfig = nullptr;

    bool IsGift_1() const { return ArtResource == "shop_gift_1"; }
    bool IsGift_2() const { return ArtResource == "shop_gift_2"; }
    bool IsGift_3() const { return ArtResource == "shop_gift_3"; }
    bool IsSellOut() const { return BuyCountLimited > 0 && buyLimit_ >= BuyCountLimited; }
    bool IsFree() const { return ConsumeCount == 0; }
    bool IsLimit() const { return BuyCountLimited > 0; }
    int32_t ConsumeIcon() const;

  private:
    bool isOpen_ = false;
    int32_t buyLimit_ = 0;
    std::shared_ptr<ItemModelList> rewardList_ = std::make_shared<ItemModelList>();
};

// One VIP (monthly) card activity.
class ActivityVipCardItem : public Framework::Core::ViewModel {
  public:
    const Config::ActivityConfig* ActivityConfig = nullptr;
    const Config::VipCardConfig* VipCardConfig = nullptr;
    const Config::ChargeTemplateConfig* ChargeConfig = nullptr;  // never filled
    std::string CardName, CardDesc, ArtResource;
    bool IsBought() const { return isBought_; }
    void SetIsBought(bool v);
    const std::string& LeftTimeStr() const { return leftTimeStr_; }
    void SetLeftTimeStr(std::string v);
    const std::shared_ptr<ItemModelList>& DailyRewardItems() const { return daily_; }
    const std::shared_ptr<ItemModelList>& BuyRewardItems() const { return buy_; }
    int32_t ConsumeID = 0, ConsumeCount = 0;
    std::string Currency, Price;   // never filled: VIP cards are bought with items
    bool ConsumeIsCharge = false;  // likewise

    bool IsCard_1() const { return ArtResource == "obj_Card_1"; }
    bool IsCard_2() const { return ArtResource == "obj_Card_2"; }
    int32_t ConsumeIcon() const;

  private:
    bool isBought_ = false;
    std::string leftTimeStr_;
    std::shared_ptr<ItemModelList> daily_ = std::make_shared<ItemModelList>();
    std::shared_ptr<ItemModelList> buy_ = std::make_shared<ItemModelList>();
};

// One task of the open collection activity.
class ActivityCollectionItem : public BaseTaskItem {
  public:
    const std::string& ItemName() const { return itemName_; }
    void SetItemName(std::string v);
    bool IsDone() const { return isDone_; }
    void SetIsDone(bool v);
    bool IsReceived() const { return isReceived_; }
    void SetIsReceived(bool v);
    bool IsFirst() const { return isFirst_; }
    void SetIsFirst(bool v);
    bool CanReceive() const { return isDone_ && !isReceived_; }

  private:
    std::string itemName_;
    bool isDone_ = false, isReceived_ = false, isFirst_ = false;
};

using ActivityGiftItemPtr = std::shared_ptr<ActivityGiftItem>;
using ActivityVipCardItemPtr = std::shared_ptr<ActivityVipCardItem>;
using ActivityCollectionItemPtr = std::shared_ptr<ActivityCollectionItem>;

}  // namespace Lobby
