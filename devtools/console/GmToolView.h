#pragma once
// The console's view controller: the GM button toggles the text panel; the send button sends the
// typed line as it stands to the service of the current state (the battle's in a match, the
// lobby's in the lobby) and empties the field. The line itself is never logged.
#include <memory>

#include "devtools/console/GmToolModel.h"
#include "shell/framework/EventManager.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace DevTools {

class GmToolView : public Framework::Core::ViewController {
  public:
    void OnGMBtn_Click(const Framework::Core::EventArg& = {});
    void OnSendGMBtn_Click(const Framework::Core::EventArg& = {});

  protected:
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    std::shared_ptr<GmToolModel> model();
    std::shared_ptr<GmToolModel> mGmToolModel;
};

}  // namespace DevTools
