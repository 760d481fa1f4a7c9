#pragma once
// Panels whose behaviour lies wholly in the controller and view models their templates name:
// their own show and leave steps let one frame pass.
#include "shell/ui/panels/DoTweenMode.h"

namespace UI {

class OneFramePanel : public DoTweenMode {
  protected:
    Platform::Routine OnPanelShow(std::any) override { co_await Platform::NextFrame(); }
    Platform::Routine OnPanelLeave() override { co_await Platform::NextFrame(); }
};

class RoleHeadEditUI : public OneFramePanel {};  // the player's head and head frame
class RoleInfoUI : public OneFramePanel {};      // the player's profile
class RoleNameUI : public OneFramePanel {};      // renaming the player
class SettingUI : public OneFramePanel {};       // the settings
class BattleOverUI : public OneFramePanel {};    // the match result

}  // namespace UI
