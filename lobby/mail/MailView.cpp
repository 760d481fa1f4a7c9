/*
 * Turns the mail window's clicks and tab changes into calls on the view model, or, for receive-all
 * and delete-all, into requests on the lobby proxy. OnInitialize fetches the model and has it show
 * the mail list; until then the handlers that need the model find a null pointer and leave it
 * alone. Answers never come back through this class: the screen changes only through the model.
 */
#include "lobby/mail/MailView.h"

#include "lobby/core/ActivityRequests.h"
#include "lobby/core/HomeMsgProxy.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/FixedUIManager.h"

namespace Lobby {

// The base class starts first and its task is handed back last, so the model is already set when
// the caller receives the task, even if that task is still running.
Framework::Core::TaskPtr MailView::OnInitialize() {
    Framework::Core::TaskPtr done = ViewController::OnInitialize();
    mMailModel = Framework::Core::ViewModelManager::Instance().GetViewModel<MailModel>();
    mMailModel->InitializeByView();
    return done;
}

// Argument 0 is the toggle's new state. Only true switches the page, so the tab being turned off
// does not bring its own list back.
void MailView::OnMailToggle_Changed(const EventArg& arg) {
    if (mMailModel && arg.Get<bool>(0)) mMailModel->ShowMailList();
}
void MailView::OnNoticeToggle_Changed(const EventArg& arg) {
    if (mMailModel && arg.Get<bool>(0)) mMailModel->ShowNoticeList();
}
void MailView::OnBtnMail_Clicked(int nIndex, const EventArg&) {
    if (mMailModel) mMailModel->MailRead(nIndex);
}
// MailReceive works on the open mail, so it has to run before CloseDetail; the answer arrives with
// the detail already closed.
void MailView::OnBtnGetAward_Clicked(const EventArg&) {
    if (mMailModel) mMailModel->MailReceive();
    CloseDetail();
}
// Same order as for receiving: the model must note which mail to delete while it is still the open
// one.
void MailView::OnBtnDelCurrMail_Clicked(const EventArg&) {
    if (mMailModel) mMailModel->MailDelCurr();
    CloseDetail();
}
void MailView::OnBtnGetAllAward_Clicked(const EventArg&) {
    // Without a proxy the click does nothing.
    if (HomeMsgProxy* proxy = LobbyRequests::Proxy("MailView.OnBtnGetAllAward_Clicked"))
        proxy->ReqMailReceiveAll();
}
void MailView::OnBtnDelAll_Clicked(const EventArg&) {
    if (HomeMsgProxy* proxy = LobbyRequests::Proxy("MailView.OnBtnDelAll_Clicked"))
        proxy->ReqMailDeleteAll();
}
void MailView::OnBtnNotice_Clicked(int nIndex, const EventArg&) {
    if (mMailModel) mMailModel->ShowNoticeDetail(nIndex);
}
void MailView::OnBtnNoticeClose_Clicked(const EventArg&) {
    if (mMailModel) mMailModel->NoticeDetailClose();
}
void MailView::OnBtnGoHome_Clicked(const EventArg&) {
    if (auto* fixed = UI::FixedUIManager::Instance()) fixed->Clear();
}
void MailView::OnBtnReturn_Clicked(const EventArg&) {
    if (auto* fixed = UI::FixedUIManager::Instance()) fixed->ClearCurrentShow<MailUI>();
}
void MailView::CloseDetail() {
    if (mMailModel) mMailModel->MailDetailClose();
}

// The strings are the names the handlers are registered under, so renaming a method here leaves
// its string to be kept.
CLIENT_CLASS(MailView, "Lobby.MailView", Framework::Core::ViewController) {
    using V = MailView;
    c.Method("OnMailToggle_Changed", &V::OnMailToggle_Changed);
    c.Method("OnNoticeToggle_Changed", &V::OnNoticeToggle_Changed);
    c.Method("OnBtnMail_Clicked", &V::OnBtnMail_Clicked);
    c.Method("OnBtnDetailClose_Clicked", &V::OnBtnDetailClose_Clicked);
    c.Method("OnBtnGetAward_Clicked", &V::OnBtnGetAward_Clicked);
    c.Method("OnBtnDelCurrMail_Clicked", &V::OnBtnDelCurrMail_Clicked);
    c.Method("OnBtnGetAllAward_Clicked", &V::OnBtnGetAllAward_Clicked);
    c.Method("OnBtnDelAll_Clicked", &V::OnBtnDelAll_Clicked);
    c.Method("OnBtnNotice_Clicked", &V::OnBtnNotice_Clicked);
    c.Method("OnBtnNoticeClose_Clicked", &V::OnBtnNoticeClose_Clicked);
    c.Method("OnBtnAwardDetail_Clicked", &V::OnBtnAwardDetail_Clicked);
    c.Method("OnBtnGoHome_Clicked", &V::OnBtnGoHome_Clicked);
    c.Method("OnBtnReturn_Clicked", &V::OnBtnReturn_Clicked);
}
CLIENT_CLASS(MailUI, "Lobby.MailUI", UI::OneFramePanel) {
    c.Mark(UI::ComponentClass::Of<MailUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/Mail/MailUI.prefab"});
}

}  // namespace Lobby
