#pragma once
// The matchmaking wait popup ("Lobby.MatchWaitUI"): opened by an accepted match request, closed
// by an accepted cancel or, once the battle's loading popup shows, by the battle (by window
// name). Its one widget is the cancel button, shown only to players above MMR 1.
#include "platform/core/Ref.h"
#include "shell/ui/panels/DoTweenMode.h"

namespace Platform {
class GameObject;
}

namespace Lobby {

class MatchWaitUI : public UI::DoTweenMode {
  public:
    static constexpr const char* kWindowName = "Lobby.MatchWaitUI";

    Platform::Ref<Platform::GameObject> ClearMatchBtn;

    // The cancel button: REQ_MATCH_CANCEL while the lobby proxy is current.
    void OnMatchCancelClick();

  protected:
    Platform::Routine OnPanelShow(std::any parameter) override;
    Platform::Routine OnPanelLeave() override;

  private:
    void HookCancelButton();
    Platform::GameObject* hooked_ = nullptr;
};

}  // namespace Lobby
