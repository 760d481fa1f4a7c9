#pragma once
// The pack screen: its view controller (single or five-pack toggle, tip, return and close) and
// its panel. Every opening starts in single-pack mode with a freshly built strip.
#include <memory>

#include "lobby/shop/CardPackOpenModel.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "shell/framework/EventManager.h"
#include "shell/ui/panels/CommonPanels.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Platform {
class Toggle;
}
namespace Framework::UI {
class UILink;
}

namespace Lobby {

class CardPackOpenView : public Framework::Core::ViewController {
  public:
    using EventArg = Framework::Core::EventArg;
    static constexpr int kHelpTip = 2030002;

    // Argument 0: the chosen toggle's index (0 single, 1 five packs; others change nothing).
    void OnSelectCardOpenBtn_Click(const EventArg& arg);
    void OnCardOpenTip_Click(const EventArg& arg);
    void OnCardOpenReturn_Click(const EventArg& arg);
    void OnCardOpenClose_Click(const EventArg& arg);
    // Shows the lobby's main panel again.
    void CloseCardPack();

    CardPackOpenModel* model() const { return mCardPackOpenModel.get(); }

  protected:
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    std::shared_ptr<CardPackOpenModel> mCardPackOpenModel;
    Platform::Ref<Platform::Toggle> mFirstToggle;
    Platform::Ref<Framework::UI::UILink> mUILink;
};

class CardPackOpenUI : public UI::OneFramePanel {};

// On a toggle of the mode group: raises `onSelected` with its index when switched on, so a
// template binds the group's choice to the controller with the index as argument 0.
class ToggleIndexEvent : public Platform::Component {
  public:
    ToggleIndexEvent() = default;
    // A copy takes the index only (its listeners belong to the original).
    ToggleIndexEvent(const ToggleIndexEvent& o) : Platform::Component(o), index(o.index) {}

    int index = 0;
    Platform::Event<int> onSelected;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    Platform::ListenerToken token_ = 0;
};

}  // namespace Lobby
