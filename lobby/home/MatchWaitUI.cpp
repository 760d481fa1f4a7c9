/*
 * Shows the matchmaking wait window and turns a click on its cancel button into a cancel request.
 * Each show hooks the button if needed and then sets its visibility from the player's MMR.
 */
#include "lobby/home/MatchWaitUI.h"

#include "data/player/LogicDataManager.h"
#include "lobby/core/HomeMsgProxy.h"
#include "platform/core/GameObject.h"
#include "platform/ui/controls/Button.h"
#include "shell/GameRoot.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/SimpleModeUI.h"

namespace Lobby {

void MatchWaitUI::OnMatchCancelClick() {
    if (HomeMsgProxy* proxy = Game::GameRoot::GetProxy<HomeMsgProxy>()) proxy->ReqMatchCancel();
}

void MatchWaitUI::HookCancelButton() {
    Platform::GameObject* button = ClearMatchBtn.get();
    // The same button is hooked only once; a second handler would send the request twice per
    // click.
    if (!button || button == hooked_) return;
    if (auto* control = button->GetComponent<Platform::Button>()) {
        control->onClick.Add([this] { OnMatchCancelClick(); });
        // Remembered only after a Button was found, so otherwise the next show tries again.
        hooked_ = button;
    }
}

Platform::Routine MatchWaitUI::OnPanelShow(std::any) {
    HookCancelButton();
    LogicData::LogicDataManager* root = LogicData::LogicDataManager::s_instance;
    // Without player data the MMR counts as 0, which hides the button.
    const int32_t mmr = root ? root->mainPlayer().statInfo.mmr : 0;
    if (Platform::GameObject* button = ClearMatchBtn.get()) button->SetActive(mmr > 1);
    co_await Platform::NextFrame();
}

Platform::Routine MatchWaitUI::OnPanelLeave() {
    co_await Platform::NextFrame();
}

// Registered by window name: the battle closes it by that name.
CLIENT_CLASS(MatchWaitUI, "Lobby.MatchWaitUI", UI::DoTweenMode) {
    c.Mark(UI::ComponentClass::Of<MatchWaitUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/MatchWaitUI.prefab"});
    c.Property(
        "ClearMatchBtn", [](const MatchWaitUI& m) { return m.ClearMatchBtn; },
        [](MatchWaitUI& m, Platform::Ref<Platform::GameObject> v) { m.ClearMatchBtn = v; });
}

}  // namespace Lobby
