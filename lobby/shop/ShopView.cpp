/*
 * Turns shop button presses into panels, tips and closing. Each slot-numbered handler finds that
 * slot's goods list in the shop model, and the entry at the pressed index is then routed by its
 * card or item flag. The chosen goods are stored in a shared view model before the matching panel
 * opens, because the opening calls do not carry the goods entry themselves. Missing models, slots,
 * lists and out-of-range indexes end the press without effect.
 */
#include "lobby/shop/ShopView.h"

#include <string>

#include "containers/GLog.h"
#include "data/tables/CardTemplateManager.h"
#include "lobby/shop/CommonBuyModel.h"
#include "lobby/shop/CommonBuyView.h"
#include "lobby/shop/LinkAnchors.h"
#include "lobby/shop/ShopCardInfo.h"
#include "lobby/shop/ShopModel.h"
#include "shell/ShellHooks.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/FixedUIManager.h"

namespace Lobby {

Framework::Core::TaskPtr ShopView::OnInitialize() {
    Framework::Core::TaskPtr done = ViewController::OnInitialize();
    auto& registry = Framework::Core::ViewModelManager::Instance();
    mShopModel = registry.GetViewModel<ShopModel>();
    mBuyModel = registry.GetViewModel<CommonBuyModel>();
    mCardInfoModel = registry.GetViewModel<ShopCardInfoModel>();
    return done;
}

void ShopView::OnShopReturn_Click(const EventArg&) {
    if (auto* fixed = UI::FixedUIManager::Instance()) fixed->ClearCurrentShow<ShopUI>();
}

void ShopView::OnShopClose_Click(const EventArg&) {
    if (auto* fixed = UI::FixedUIManager::Instance()) fixed->Clear();
}

// Returns a borrowed pointer into the slot's own list, or null when the model, the slot or the
// list is absent. Use it within the press and do not store it.
const GoodItemList* ShopView::SlotList(int slot) const {
    const ShopModel::Slot* s = mShopModel ? mShopModel->SlotAt(slot) : nullptr;
    return s ? s->ShopItemList.get() : nullptr;
}

void ShopView::OnGoodItemBtn_Click(int slot, int index) {
    if (const GoodItemList* list = SlotList(slot)) GoodItemBtn(*list, index);
}

void ShopView::OnBuyGoodBtn_Click(int slot, int index) {
    if (const GoodItemList* list = SlotList(slot)) BuyGoodBtn(*list, index);
}

void ShopView::GoodItemBtn(const GoodItemList& list, int index) {
    if (index < 0 || index >= list.Count()) return;
    const GoodItemPtr& goods = list[index];
    if (goods->IsCard) OpenCardInfo(goods);
}

void ShopView::BuyGoodBtn(const GoodItemList& list, int index) {
    if (index < 0 || index >= list.Count()) return;
    const GoodItemPtr& goods = list[index];
    // The card flag is tested first, so goods flagged as both open the card panel; goods with
    // neither flag do nothing.
    if (goods->IsCard)
        OpenCardInfo(goods);
    else if (goods->IsItem)
        OpenItemBuy(goods);
}

void ShopView::OpenCardInfo(const GoodItemPtr& goods) {
    if (goods->IsSellOut()) {
        Game::ShellHooks::tips().Open(kSoldOutTip, "", {});
        Qk::GLog::LogError("商品已售罄");
        return;
    }
    const auto* cards = Config::CardTemplateManager::instance();
    // A card id without a template row stops here, before the model is touched, so the previously
    // chosen card stays current.
    if (!cards || !cards->dataIdMap().Find(goods->CardID)) return;
    if (mCardInfoModel) mCardInfoModel->SetCurrCardInfo(goods);
    OpenShopCardInfo(goods->CardID);
}

void ShopView::OpenItemBuy(const GoodItemPtr& goods) {
    if (goods->IsSellOut()) {
        Game::ShellHooks::tips().Open(kSoldOutTip, "", {});
        return;
    }
    // The dialog is opened by type alone, so the goods must already be in the buy model.
    if (mBuyModel) mBuyModel->SetCurrGoodItem(goods);
    if (auto* fixed = UI::FixedUIManager::Instance()) fixed->AddCurrentShow<CommonBuyUI>();
}

CLIENT_CLASS(ShopView, "Lobby.ShopView", Framework::Core::ViewController) {
    using V = ShopView;
    using A = Framework::Core::EventArg;
    c.Method("OnShopReturn_Click", &V::OnShopReturn_Click);
    c.Method("OnShopClose_Click", &V::OnShopClose_Click);
    // Slot 3, for example, registers OnGoodItemBtn3_Click and OnBuyGoodBtn3_Click. The lambdas
    // copy the slot number, since they outlive the loop variable.
    for (int slot = 1; slot <= 5; ++slot) {
        const std::string n = std::to_string(slot);
        c.Method("OnGoodItemBtn" + n + "_Click",
                 [slot](V& v, int index, const A&) { v.OnGoodItemBtn_Click(slot, index); });
        c.Method("OnBuyGoodBtn" + n + "_Click",
                 [slot](V& v, int index, const A&) { v.OnBuyGoodBtn_Click(slot, index); });
    }
}

CLIENT_CLASS(ShopUI, "Lobby.ShopUI", UI::OneFramePanel) {
    c.Mark(UI::ComponentClass::Of<ShopUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/Shop/ShopUI.prefab"});
}

void LinkShopWindow() {}

}  // namespace Lobby
