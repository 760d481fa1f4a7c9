#pragma once
// The shop's card panel: previews the card of a card goods with its price and buys one unit, or,
// in preview mode (a card shown from a reward or the rank ladder), only shows the card.
#include <cstdint>
#include <memory>

#include "lobby/cards/HomeCardInfoUI.h"
#include "lobby/shop/GoodItem.h"
#include "shell/framework/EventManager.h"
#include "shell/ui/viewmodel/ViewController.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Lobby {

class ShopCardInfoModel : public Framework::Core::ViewModel {
  public:
    int32_t ShowCardID() const { return showCardId_; }
    void SetShowCardID(int32_t v);
    int32_t CurrencyImage() const { return currencyImage_; }
    void SetCurrencyImage(int32_t v);
    int32_t ConsumeID() const { return consumeId_; }
    void SetConsumeID(int32_t v);
    int32_t UnitPrice() const { return unitPrice_; }
    void SetUnitPrice(int32_t v);
    bool IsPreviewShow() const { return preview_; }
    void SetIsPreviewShow(bool v);
    // How many of the shown card the player owns.
    int32_t HaveNum() const;
    const GoodItemPtr& goods() const { return goods_; }

    // Remembers the goods and shows its card for sale (preview off).
    void SetCurrCardInfo(GoodItemPtr goods);
    // Shows a card only; the remembered goods stay.
    void ShowPreviewCardInfo(int32_t rCardId);
    // One unit of the remembered goods; nothing in preview mode (the card shown is not the goods).
    void BuyCard();

  private:
    GoodItemPtr goods_;
    int32_t showCardId_ = 0, currencyImage_ = 0, consumeId_ = 0, unitPrice_ = 0;
    bool preview_ = false;
};

class ShopCardInfoView : public Framework::Core::ViewController {
  public:
    using EventArg = Framework::Core::EventArg;
    // Buys (when it can) and closes the panel either way.
    void OnBuyCardBtn_Click(const EventArg& arg);
    void OnCloseBtn_Click(const EventArg& arg);
    void OnBackBtn_Click(const EventArg& arg);
    void OnHyperlinkText_Click(const EventArg& arg);
    void CardInfoClose();

    ShopCardInfoModel* model() const { return mModel.get(); }

  protected:
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    HomeCardInfoUI* Panel() const;
    std::shared_ptr<ShopCardInfoModel> mModel;
};

// The lobby's card detail panel, with cards always drawn normally, owned or not.
class ShopCardInfoUI : public HomeCardInfoUI {
  protected:
    void OnProcessRole(Battle::Presentation::CardPreviewInfo*) override {}
};

// Opens the shop's card panel for a card row (none: nothing opens).
void OpenShopCardInfo(int32_t cardId);

}  // namespace Lobby
