#pragma once
// The activity window's view model: the gift page (one cell per gift shop, filled from the shop
// list), the VIP card page (one cell per VIP card activity with its price and days left), and the
// collection page (the tasks of the open collection activity, one current at a time).
//
// The activity states and VIP card states come from the registry's AllActsModel.
//
// Sections: pages · gifts · VIP cards · collection
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "containers/EventDispatcher.h"
#include "data/player/GameEvents.h"
#include "lobby/activities/ActivityItems.h"
#include "lobby/activities/AllActsModel.h"
#include "protocol/Messages.h"
#include "shell/framework/EventManager.h"

namespace Lobby {

// ---- the model ----------------------------------------------------------------------------------

using ActivityGiftList = Framework::Core::ObservableList<ActivityGiftItemPtr>;
using ActivityVipCardList = Framework::Core::ObservableList<ActivityVipCardItemPtr>;
using ActivityCollectionList = Framework::Core::ObservableList<ActivityCollectionItemPtr>;

class ActivityModel : public Framework::Core::ViewModel,
                      public Qk::IEventHandler<GameEvents::TaskItemEvent> {
  public:
    ActivityModel();
    ~ActivityModel() override;
    void Dispose() override;

    // ---- pages ----
    void Init();
    void ShowGiftPage();
    void ShowVipCardPage();
    void ShowCollectionPage();

    // ---- gifts ----
    void InitGiftPage(const msg::ShopList& list);
    void OnGiftBuyCB(const msg::RspBuyGoods& bought);
    void RefreshGiftShopState(const msg::ShopRefresh& refresh);
    void OnClickGiftBuyBtn(int32_t index);
    // The payment of a real-money gift once its order has come.
    void PayGift(int32_t goodId, const msg::OrderId& order) const;

    // ---- VIP cards ----
    void SetVipCardItems();
    void RefreshVipInfoFromSer(const Framework::Core::EventArg& arg);
    void OnClickVipCardBuyBtn(int32_t index);
    // "sys_global_time_4" with the whole days from now to `endTime` (toward zero).
    static std::string DaysLeftText(int64_t endTime);

    // ---- collection ----
    void SetCollectionIsOpen();
    void InitCollectionPage();
    void SetCollectionView(int32_t refreshTaskId);
    void OnRun(GameEvents::TaskItemEvent parameter) override;
    const ActivityCollectionItemPtr& CurrentCollectionItem() const { return curCollectionItem; }

    // ---- properties ----
    bool IsShowGiftPage() const { return showGift_; }
    bool IsShowVipCardPage() const { return showVip_; }
    bool IsShowCollectionPage() const { return showCollection_; }
    const std::shared_ptr<ActivityGiftList>& ActivityGiftItems() const { return gifts_; }
    const std::shared_ptr<ActivityVipCardList>& VipCardItems() const { return vipCards_; }
    const std::shared_ptr<ActivityCollectionList>& CollectionTaskItems() const {
        return collection_;
    }
    const ItemModelPtr& ItemModel() const { return itemModel_; }
    const std::string& TxtCollectionActivityName() const { return txtName_; }
    const std::string& TxtCollectionTaskDesc() const { return txtDesc_; }
    const std::string& TxtCollectionSliderProgress() const { return txtProgress_; }
    float SliderCollectionProgress() const { return sliderProgress_; }
    bool CanReceiveCollectionTaskAward() const { return canReceive_; }
    bool CollectionAllTaskDone() const { return allDone_; }
    bool IsOpenCollection() const { return isOpenCollection_; }
    int32_t ScllIndex() const { return scllIndex_; }

  private:
    // Registers for task events once the player-data root exists.
    void Listen();
    // The registry's activity states, taken on first use.
    AllActsModel& Acts();
    void SetPages(bool gift, bool vip, bool collection);
    void ClearCollectionData();
    void InitItems();
    void RefreshTaskItems(int32_t id);
    void ReadTask(ActivityCollectionItem& cell) const;
    void ChooseCurrent();
    void SetCardServerInfo(ActivityVipCardItem& cell) const;
    void SetBool(bool& field, bool v, const char* name);
    void SetText(std::string& field, std::string v, const char* name);

    std::shared_ptr<ActivityGiftList> gifts_ = std::make_shared<ActivityGiftList>();
    std::shared_ptr<ActivityVipCardList> vipCards_ = std::make_shared<ActivityVipCardList>();
    std::shared_ptr<ActivityCollectionList> collection_ =
        std::make_shared<ActivityCollectionList>();
    ItemModelPtr itemModel_;
    std::string txtName_, txtDesc_, txtProgress_;
    float sliderProgress_ = 0.0f;
    bool showGift_ = false, showVip_ = false, showCollection_ = false, canReceive_ = false,
         allDone_ = false, isOpenCollection_ = false;
    int32_t scllIndex_ = 0;
    ActivityCollectionItemPtr curCollectionItem;
    const Config::ActivityConfig* _activityConfig = nullptr;
    std::shared_ptr<AllActsModel> mAllActsModel;
    bool listening_ = false, vipBound_ = false;
};

}  // namespace Lobby
