/*
 * Holds the state of the shop's card panel, handles its buttons and opens it for a card id. The
 * model is filled either from goods for sale or from a bare card id in preview mode, and its
 * setters announce each change to the bindings. Buttons reach the view, which passes a purchase to
 * the model and then closes the panel. OpenShopCardInfo only shows the card row, so callers set
 * the model's goods or preview state themselves.
 */
#include "lobby/shop/ShopCardInfo.h"

#include "containers/GLog.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/CardTemplateManager.h"
#include "lobby/core/ActivityRequests.h"
#include "lobby/core/HomeMsgProxy.h"
#include "lobby/shop/CommonBuyModel.h"
#include "platform/core/GameObject.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/FixedUIManager.h"

namespace Lobby {

// ---- ShopCardInfoModel --------------------------------------------------------------------------

void ShopCardInfoModel::SetShowCardID(int32_t v) {
    // The value is stored before it is announced, so a listener that reads it back at once gets
    // the new one. The setters announce even when the value did not change.
    showCardId_ = v;
    PropChanged("ShowCardID");
}
void ShopCardInfoModel::SetCurrencyImage(int32_t v) {
    currencyImage_ = v;
    PropChanged("CurrencyImage");
}
void ShopCardInfoModel::SetConsumeID(int32_t v) {
    consumeId_ = v;
    PropChanged("ConsumeID");
}
void ShopCardInfoModel::SetUnitPrice(int32_t v) {
    unitPrice_ = v;
    PropChanged("UnitPrice");
}
void ShopCardInfoModel::SetIsPreviewShow(bool v) {
    preview_ = v;
    PropChanged("IsPreviewShow");
}

int32_t ShopCardInfoModel::HaveNum() const {
    // Gives 0 while no player data exists, so the panel can be bound before a login.
    auto* root = LogicData::LogicDataManager::s_instance;
    return root ? root->itemDataManager().CurrCardCount(showCardId_) : 0;
}

void ShopCardInfoModel::SetCurrCardInfo(GoodItemPtr goods) {
    goods_ = std::move(goods);
    // Null goods clear the remembered ones but leave the shown card, price and mode as they were;
    // BuyCard then stops at its first check.
    if (!goods_) return;
    SetShowCardID(goods_->CardID);
    SetCurrencyImage(goods_->ConsumeIcon());
    SetUnitPrice(goods_->ConsumeCount);
    SetConsumeID(goods_->ConsumeID);
    SetIsPreviewShow(false);
}

void ShopCardInfoModel::ShowPreviewCardInfo(int32_t rCardId) {
    // Price and currency are left alone too. If goods for card 1011 are remembered and card 1041
    // is previewed, ShowCardID becomes 1041 while goods_ still sells 1011, which is why BuyCard
    // has to test the preview flag.
    SetShowCardID(rCardId);
    SetIsPreviewShow(true);
}

void ShopCardInfoModel::BuyCard() {
    if (!goods_) return;
    if (preview_) {
        // The remembered goods are not the card shown: buying them would sell the wrong card.
        Qk::GLog::LogWarningFormat("ShopCardInfoModel: card {0} is only previewed; nothing bought",
                                   showCardId_);
        return;
    }
    // The unit price is the full price here, because the request below asks for exactly one unit.
    // If the check fails, no request is sent.
    if (!CanPayOrTell(consumeId_, unitPrice_)) return;
    if (HomeMsgProxy* proxy = LobbyRequests::Proxy("REQ_SHOP_BUY"))
        proxy->ReqShopBuy(goods_->ShopID, goods_->GoodID, 1);
}

// ---- ShopCardInfoView ---------------------------------------------------------------------------

Framework::Core::TaskPtr ShopCardInfoView::OnInitialize() {
    // The base is initialized first and its task is handed back to the caller. The model is
    // fetched right away, without waiting for that task.
    Framework::Core::TaskPtr done = ViewController::OnInitialize();
    mModel = Framework::Core::ViewModelManager::Instance().GetViewModel<ShopCardInfoModel>();
    return done;
}

HomeCardInfoUI* ShopCardInfoView::Panel() const {
    // Looked up on each call, so null comes back when the view has no object or the object carries
    // no such component; callers have to test for it.
    Platform::GameObject* panel = UIObj.get();
    return panel ? panel->GetComponent<HomeCardInfoUI>() : nullptr;
}

void ShopCardInfoView::OnBuyCardBtn_Click(const EventArg&) {
    if (mModel) mModel->BuyCard();
    CardInfoClose();
}
void ShopCardInfoView::OnCloseBtn_Click(const EventArg&) {
    CardInfoClose();
}
void ShopCardInfoView::OnBackBtn_Click(const EventArg&) {
    CardInfoClose();
}
void ShopCardInfoView::OnHyperlinkText_Click(const EventArg&) {
    if (HomeCardInfoUI* panel = Panel()) panel->SwitchCard();
}

void ShopCardInfoView::CardInfoClose() {
    // The panel leaves what it shows before it is cleared as the current show. The two steps are
    // independent, so a missing panel does not keep the current show from being cleared.
    if (HomeCardInfoUI* panel = Panel()) panel->OnClose();
    if (auto* fixed = UI::FixedUIManager::Instance()) fixed->ClearCurrentShow<ShopCardInfoUI>();
}

void OpenShopCardInfo(int32_t cardId) {
    const auto* cards = Config::CardTemplateManager::instance();
    // A missing card table and an unknown id both end as a null row, so they share the warning and
    // open nothing.
    const Config::CardConfig* row = cards ? cards->dataIdMap().Find(cardId) : nullptr;
    if (!row) {
        Qk::GLog::LogWarningFormat("ShopCardInfoUI: no card row {0}; nothing opens", cardId);
        return;
    }
    if (auto* fixed = UI::FixedUIManager::Instance()) {
        Battle::Presentation::CardInfoUI::Parameter parameter;
        parameter.config = row;
        fixed->AddCurrentShow<ShopCardInfoUI>(parameter);
    }
}

CLIENT_CLASS(ShopCardInfoModel, "Lobby.ShopCardInfoModel", Framework::Core::ViewModel) {
    using M = ShopCardInfoModel;
    using Framework::Core::DataBindingRelatedAttribute;
    const Framework::Core::DataBindingAttribute b{};
    c.Property("ShowCardID", &M::ShowCardID, &M::SetShowCardID).Mark(b);
    c.Property("CurrencyImage", &M::CurrencyImage, &M::SetCurrencyImage).Mark(b);
    c.Property("ConsumeID", &M::ConsumeID, &M::SetConsumeID).Mark(b);
    c.Property("UnitPrice", &M::UnitPrice, &M::SetUnitPrice).Mark(b);
    c.Property("IsPreviewShow", &M::IsPreviewShow, &M::SetIsPreviewShow).Mark(b);
    // HaveNum has no setter that could announce it. It is computed from the shown card, so it is
    // tied to ShowCardID and follows that property's changes.
    c.Property("HaveNum", &M::HaveNum).Mark(b).Mark(DataBindingRelatedAttribute{"ShowCardID"});
}

CLIENT_CLASS(ShopCardInfoView, "Lobby.ShopCardInfoView", Framework::Core::ViewController) {
    using V = ShopCardInfoView;
    c.Method("OnBuyCardBtn_Click", &V::OnBuyCardBtn_Click);
    c.Method("OnCloseBtn_Click", &V::OnCloseBtn_Click);
    c.Method("OnBackBtn_Click", &V::OnBackBtn_Click);
    c.Method("OnHyperlinkText_Click", &V::OnHyperlinkText_Click);
    c.Method("CardInfoClose", &V::CardInfoClose);
}

CLIENT_CLASS(ShopCardInfoUI, "Lobby.ShopCardInfoUI", Lobby::HomeCardInfoUI) {
    c.Mark(UI::ComponentClass::Of<ShopCardInfoUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/Shop/ShopCardInfoUI.prefab"});
}

}  // namespace Lobby
