/*
 * Connects the pack window to the shared CardPackOpenModel. Opening hides the lobby's main panel,
 * rebuilds the strip and selects single-pack mode; the return and close buttons show the panel
 * again before the window goes. A mode toggle reaches the controller through ToggleIndexEvent,
 * whose index OnSelectCardOpenBtn_Click turns into the model's CardOpenCount.
 */
#include "lobby/shop/CardPackOpenView.h"

#include "lobby/core/ActivityRequests.h"
#include "lobby/shop/LinkAnchors.h"
#include "platform/core/GameObject.h"
#include "platform/ui/controls/Toggle.h"
#include "shell/ShellHooks.h"
#include "shell/ui/links/UILink.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/WidgetEvent.h"
#include "shell/ui/windows/FixedUIManager.h"

namespace Lobby {

Framework::Core::TaskPtr CardPackOpenView::OnInitialize() {
    Framework::Core::TaskPtr done = ViewController::OnInitialize();
    SetLobbyMainPanelActive(false);
    mCardPackOpenModel =
        Framework::Core::ViewModelManager::Instance().GetViewModel<CardPackOpenModel>();
    mCardPackOpenModel->InitCardBox();
    if (Platform::GameObject* panel = UIObj.get())
        mUILink =
            Platform::Ref<Framework::UI::UILink>(panel->GetComponent<Framework::UI::UILink>());
    // A toggle that is already set is kept; otherwise link slot 0 supplies it, and without a link
    // the step is skipped.
    if (!mFirstToggle && mUILink) mFirstToggle = mUILink->GetToggle(0);
    if (Platform::Toggle* first = mFirstToggle.get()) first->SetIsOn(true);
    // Set directly as well, because the model outlives a view and may still hold 5, and the toggle
    // may be missing.
    mCardPackOpenModel->CardOpenCount = 1;
    return done;
}

void CardPackOpenView::OnSelectCardOpenBtn_Click(const EventArg& arg) {
    if (!mCardPackOpenModel) return;
    int index = -1;
    try {
        index = arg.Get<int>(0);
    } catch (const std::exception&) {
        return;  // not a toggle index
    }
    if (index == 0) mCardPackOpenModel->CardOpenCount = 1;
    if (index == 1) mCardPackOpenModel->CardOpenCount = 5;
}

void CardPackOpenView::OnCardOpenTip_Click(const EventArg&) {
    Game::ShellHooks::tips().Open(kHelpTip, "", {});
}

// Return takes only this window off the current show, while the close button below clears the
// whole manager.
void CardPackOpenView::OnCardOpenReturn_Click(const EventArg&) {
    CloseCardPack();
    if (auto* fixed = UI::FixedUIManager::Instance()) fixed->ClearCurrentShow<CardPackOpenUI>();
}

void CardPackOpenView::OnCardOpenClose_Click(const EventArg&) {
    CloseCardPack();
    if (auto* fixed = UI::FixedUIManager::Instance()) fixed->Clear();
}

void CardPackOpenView::CloseCardPack() {
    SetLobbyMainPanelActive(true);
}

// Being switched off raises nothing, so a change of mode reports just the newly chosen toggle. The
// index is read when the event fires, so one assigned after Awake still counts.
void ToggleIndexEvent::Awake() {
    if (auto* toggle = GetComponent<Platform::Toggle>())
        token_ = toggle->onValueChanged.Add([this](bool on) {
            if (on) onSelected.Invoke(index);
        });
}

// The listener captures `this`, so it has to leave the toggle before this component is gone.
void ToggleIndexEvent::OnDestroy() {
    if (auto* toggle = GetComponent<Platform::Toggle>()) toggle->onValueChanged.Remove(token_);
}

CLIENT_CLASS(ToggleIndexEvent, "Lobby.ToggleIndexEvent", void) {
    c.Mark(UI::ComponentClass::Of<ToggleIndexEvent>());
    c.Mark(Framework::Core::WidgetEventAttribute::Of("onSelected", &ToggleIndexEvent::onSelected));
    c.Property(
        "index", [](const ToggleIndexEvent& m) { return m.index; },
        [](ToggleIndexEvent& m, int v) { m.index = v; });
}

CLIENT_CLASS(CardPackOpenView, "Lobby.CardPackOpenView", Framework::Core::ViewController) {
    using V = CardPackOpenView;
    c.Method("OnSelectCardOpenBtn_Click", &V::OnSelectCardOpenBtn_Click);
    c.Method("OnCardOpenTip_Click", &V::OnCardOpenTip_Click);
    c.Method("OnCardOpenReturn_Click", &V::OnCardOpenReturn_Click);
    c.Method("OnCardOpenClose_Click", &V::OnCardOpenClose_Click);
}

CLIENT_CLASS(CardPackOpenUI, "Lobby.CardPackOpenUI", UI::OneFramePanel) {
    c.Mark(UI::ComponentClass::Of<CardPackOpenUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/CardPack/CardPackOpenUI.prefab"});
}

// Has no work of its own: a call from another file makes the linker keep this object file, and the
// class registrations above with it.
void LinkCardPackOpenWindow() {}

}  // namespace Lobby
