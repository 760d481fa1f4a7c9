#pragma once
// The tip dialog's view controller and panels. The four style panels differ only in their object
// templates, which bind the tip model's properties to the title, body and buttons and the four
// buttons to the view's click operations.
#include <memory>

#include "lobby/dialogs/CommonTipModel.h"
#include "shell/framework/EventManager.h"
#include "shell/ui/panels/CommonPanels.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Lobby {

class CommonTipView : public Framework::Core::ViewController {
  public:
    void OnFirstBtn_Clicked(const Framework::Core::EventArg& arg);
    void OnSecondBtn_Clicked(const Framework::Core::EventArg& arg);
    void OnThirdBtn_Clicked(const Framework::Core::EventArg& arg);
    void OnFourthBtn_Clicked(const Framework::Core::EventArg& arg);

    const std::shared_ptr<CommonTipModel>& rCommonTipModel() const { return model_; }

  protected:
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    std::shared_ptr<CommonTipModel> model_;
};

// Base of the tip panels (and of the activity and check-in panels): its own show and leave steps
// let one frame pass.
class CommonTipUIBase : public UI::OneFramePanel {};

class CommonTipUI_001 : public CommonTipUIBase {};
// Registered converters of the lobby's templates (static methods only).
struct LobbyConvertor {};
class CommonTipUI_101 : public CommonTipUIBase {};
class CommonTipUI_102 : public CommonTipUIBase {};
class CommonTipUI_201 : public CommonTipUIBase {};

}  // namespace Lobby
