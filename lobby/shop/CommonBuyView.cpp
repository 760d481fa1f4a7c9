/*
 * Passes the buy dialog's button clicks on to CommonBuyModel and closes the dialog's panel on
 * cancel or confirm. OnInitialize fetches the model, and handlers do nothing with it while it is
 * null. The registrations at the end make the view, its handlers and the panel known by name.
 */
#include "lobby/shop/CommonBuyView.h"

#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/FixedUIManager.h"

namespace Lobby {

Framework::Core::TaskPtr CommonBuyView::OnInitialize() {
    Framework::Core::TaskPtr done = ViewController::OnInitialize();
    mModel = Framework::Core::ViewModelManager::Instance().GetViewModel<CommonBuyModel>();
    // The model can still hold the quantity of an earlier opening, so each view starts again at
    // one unit.
    mModel->SetCurrSelectNum(1);
    return done;
}

void CommonBuyView::OnSubtractBtn_Clicked(const EventArg&) {
    // No bounds are checked here; ChangeCurrNum keeps the quantity within its limits.
    if (mModel) mModel->ChangeCurrNum(-1);
}
void CommonBuyView::OnAddBtn_Clicked(const EventArg&) {
    if (mModel) mModel->ChangeCurrNum(1);
}
void CommonBuyView::OnMaxBtn_Clicked(const EventArg&) {
    if (mModel) mModel->CurrMaxNum();
}
void CommonBuyView::OnCancelBtn_Clicked(const EventArg&) {
    CloseUI();
}
void CommonBuyView::OnConfirmBtn_Clicked(const EventArg&) {
    if (mModel) mModel->BuyItem();
    // Closes whether or not BuyItem sent a request.
    CloseUI();
}

void CommonBuyView::CloseUI() {
    if (auto* fixed = UI::FixedUIManager::Instance()) fixed->ClearCurrentShow<CommonBuyUI>();
}

}  // namespace Lobby

namespace Lobby {

CLIENT_CLASS(CommonBuyView, "Lobby.CommonBuyView", Framework::Core::ViewController) {
    using V = CommonBuyView;
    c.Method("OnSubtractBtn_Clicked", &V::OnSubtractBtn_Clicked);
    c.Method("OnAddBtn_Clicked", &V::OnAddBtn_Clicked);
    c.Method("OnMaxBtn_Clicked", &V::OnMaxBtn_Clicked);
    c.Method("OnCancelBtn_Clicked", &V::OnCancelBtn_Clicked);
    c.Method("OnConfirmBtn_Clicked", &V::OnConfirmBtn_Clicked);
}

CLIENT_CLASS(CommonBuyUI, "Lobby.CommonBuyUI", UI::OneFramePanel) {
    c.Mark(UI::ComponentClass::Of<CommonBuyUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Common/CommonBuyUI.prefab"});
}

}  // namespace Lobby

namespace Lobby {

// Referenced by the shop's install so that the registrations above are linked into the client.
void LinkCommonBuyDialog() {}

}  // namespace Lobby
