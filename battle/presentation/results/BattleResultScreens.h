#pragma once
// The screens that end a match: the tap handler of the result panel, the battle-over window with
// its view controller, the loading popup shown while a battle loads, and the component that sends
// the client back to the login window after a long stay in the background.
#include <memory>

#include "battle/presentation/results/BattleOverModel.h"
#include "platform/app/Application.h"
#include "platform/core/Component.h"
#include "platform/ui/events/EventHandlers.h"
#include "shell/framework/EventManager.h"
#include "shell/ui/panels/CommonPanels.h"
#include "shell/ui/viewmodel/ViewController.h"
#include "shell/ui/windows/SimpleModeUI.h"

namespace Battle::Presentation {

// The battle-over window ("Battle.BattleOverUI"): the shell's panel with its template.
class BattleOverUI : public UI::BattleOverUI {
  public:
    static constexpr const char* kWindowName = "Battle.BattleOverUI";
};

// Its view controller ("Battle.BattleOverView").
class BattleOverView : public Framework::Core::ViewController {
  public:
    using EventArg = Framework::Core::EventArg;

    // The close button: the button hidden, the window left and the home state entered, even
    // while the bars still run.
    void OnCloseBtn_Click(const EventArg& rEventArg);
    BattleOverModel* model() const { return mBattleOverModel.get(); }

  protected:
    // The base initialisation, then the registry's model and its screen start.
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    std::shared_ptr<BattleOverModel> mBattleOverModel;
};

// The popup shown from the battle state's entry until the game starts, a reconnection ends or
// the game is over ("Battle.BattleLoadingUI").
class BattleLoadingUI : public UI::SimpleModeUI {
  public:
    static constexpr const char* kWindowName = "Battle.BattleLoadingUI";
};

// On the result panel: a tap anywhere on it shows the HUD's leave-battle window and hides the
// panel. The panel is a world-space object, so the tap arrives through the camera's physics
// raycaster on the panel's collider.
class BattleResultUI : public Platform::Component, public Platform::IPointerClickHandler {
  public:
    BattleResultUI() = default;
    BattleResultUI(const BattleResultUI& other) : Component(other) {}

    void OnPointerClick(Platform::PointerEventData& eventData) override;
    void OnEmptyClick();
};

// Sends the client to the login state (a game restart) when it comes back from the background
// after at least timeRestart seconds of the engine's frame clock.
class ApplicationCatch : public Platform::Component {
  public:
    ApplicationCatch() = default;
    ApplicationCatch(const ApplicationCatch& other)
        : Component(other), timeRestart(other.timeRestart) {}

    float timeRestart = 5.0f;
    float __currentTime = 0.0f;

    // The engine's pause notification (true: to the background).
    void OnApplicationPause(bool pauseStatus);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    Platform::Application::ListenerId pauseListener_ = 0;
};

// Keeps this file's class registrations in the link (the battle presentation's install calls it).
void LinkResultRegistrations();

}  // namespace Battle::Presentation
