/*
 * Registers the one-frame panels by name with the class registry, the five concrete ones under
 * OneFramePanel and that one under DoTweenMode.
 */
#include "shell/ui/panels/CommonPanels.h"

#include "shell/framework/ClassRegistry.h"

namespace UI {

CLIENT_CLASS(OneFramePanel, "UI.OneFramePanel", DoTweenMode) {}
CLIENT_CLASS(RoleHeadEditUI, "UI.RoleHeadEditUI", OneFramePanel) {}
CLIENT_CLASS(RoleInfoUI, "UI.RoleInfoUI", OneFramePanel) {}
CLIENT_CLASS(RoleNameUI, "UI.RoleNameUI", OneFramePanel) {}
CLIENT_CLASS(SettingUI, "UI.SettingUI", OneFramePanel) {}
CLIENT_CLASS(BattleOverUI, "UI.BattleOverUI", OneFramePanel) {}

}  // namespace UI
