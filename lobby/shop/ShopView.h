#pragma once
// The shop screen: five shops' goods lists; a tap on card goods opens the card panel, the buy
// button of item goods the buy dialog; sold-out goods only give a tip.
#include <memory>
#include <vector>

#include "lobby/shop/GoodItem.h"
#include "lobby/shop/ShopItemAndId.h"
#include "shell/framework/EventManager.h"
#include "shell/ui/panels/CommonPanels.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Lobby {

class ShopModel;
class CommonBuyModel;
class ShopCardInfoModel;

class ShopView : public Framework::Core::ViewController {
  public:
    using EventArg = Framework::Core::EventArg;
    static constexpr int kSoldOutTip = 2090002;

    void OnShopReturn_Click(const EventArg& arg);
    void OnShopClose_Click(const EventArg& arg);
    // Cell taps and buy buttons of shop slots 1 to 5 (the cell's index in its list).
    void OnGoodItemBtn_Click(int slot, int index);
    void OnBuyGoodBtn_Click(int slot, int index);

    // Card goods open the card panel; a tap on item goods does nothing.
    void GoodItemBtn(const GoodItemList& list, int index);
    // Card goods open the card panel, item goods the buy dialog.
    void BuyGoodBtn(const GoodItemList& list, int index);
    void OpenCardInfo(const GoodItemPtr& goods);
    void OpenItemBuy(const GoodItemPtr& goods);

  protected:
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    const GoodItemList* SlotList(int slot) const;
    std::shared_ptr<ShopModel> mShopModel;
    std::shared_ptr<CommonBuyModel> mBuyModel;
    std::shared_ptr<ShopCardInfoModel> mCardInfoModel;
};

class ShopUI : public UI::OneFramePanel {
  public:
    // The shops' tab objects and ids, from the template.
    std::vector<ShopItemAndId> ShopItemID;
};

}  // namespace Lobby
