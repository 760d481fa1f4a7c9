#pragma once
// The mail window: its view controller (tabs, mail and announcement cells, the detail panes,
// receive-all and delete-all, closing) and its panel.
#include <memory>

#include "lobby/mail/MailModel.h"
#include "shell/framework/EventManager.h"
#include "shell/ui/panels/CommonPanels.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Lobby {

class MailView : public Framework::Core::ViewController {
  public:
    using EventArg = Framework::Core::EventArg;

    void OnMailToggle_Changed(const EventArg& arg);
    void OnNoticeToggle_Changed(const EventArg& arg);
    void OnBtnMail_Clicked(int nIndex, const EventArg& arg);
    void OnBtnDetailClose_Clicked(const EventArg& arg) { CloseDetail(); }
    // Asks for the attachments, then closes the detail at once.
    void OnBtnGetAward_Clicked(const EventArg& arg);
    void OnBtnDelCurrMail_Clicked(const EventArg& arg);
    void OnBtnGetAllAward_Clicked(const EventArg& arg);
    void OnBtnDelAll_Clicked(const EventArg& arg);
    void OnBtnNotice_Clicked(int nIndex, const EventArg& arg);
    void OnBtnNoticeClose_Clicked(const EventArg& arg);
    void OnBtnAwardDetail_Clicked(int nIndex, const EventArg& arg) {}
    void OnBtnGoHome_Clicked(const EventArg& arg);
    void OnBtnReturn_Clicked(const EventArg& arg);
    void CloseDetail();

    MailModel* model() const { return mMailModel.get(); }

  protected:
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    std::shared_ptr<MailModel> mMailModel;
};

class MailUI : public UI::OneFramePanel {};

}  // namespace Lobby
