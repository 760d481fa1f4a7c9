#pragma once
// The buy dialog's view controller (quantity buttons, confirm, cancel) and its panel.
#include <memory>

#include "lobby/shop/CommonBuyModel.h"
#include "shell/framework/EventManager.h"
#include "shell/ui/panels/CommonPanels.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Lobby {

class CommonBuyView : public Framework::Core::ViewController {
  public:
    using EventArg = Framework::Core::EventArg;
    void OnSubtractBtn_Clicked(const EventArg& arg);
    void OnAddBtn_Clicked(const EventArg& arg);
    void OnMaxBtn_Clicked(const EventArg& arg);
    void OnCancelBtn_Clicked(const EventArg& arg);
    void OnConfirmBtn_Clicked(const EventArg& arg);
    void CloseUI();
    CommonBuyModel* model() const { return mModel.get(); }

  protected:
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    std::shared_ptr<CommonBuyModel> mModel;
};

// Keeps the dialog's class registrations in the client's link.
void LinkCommonBuyDialog();

// Shows and leaves in one frame each.
class CommonBuyUI : public UI::OneFramePanel {};

}  // namespace Lobby
