#pragma once
// The tutorial's action runner: fired triggers queue guide action ids; one frame-stepped routine
// on the game root takes them one at a time and plays each (chat bubbles, the guide hand, node
// and layer switches, lifting panels above the guide overlay, server requests), then chains the
// row's next action after a delay, a tap or a click on a named object. Callers that hold the game
// for the guide poll IsActionComplete once per frame.
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "containers/EventDispatcher.h"
#include "data/player/GameEvents.h"
#include "platform/routine/Routine.h"
#include "tutorial/TutorialActionQueue.h"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace Lobby {
class CardBagModel;
}

namespace Tutorial {

class TutorialTriggerSystem;

class TutorialActionSystem final : public TutorialActionQueue,
                                   public Qk::IEventHandler<GameEvents::SingleParaEvent<int>> {
  public:
    TutorialActionSystem();
    TutorialActionSystem(const TutorialActionSystem&) = delete;
    TutorialActionSystem& operator=(const TutorialActionSystem&) = delete;
    ~TutorialActionSystem() override;

    // (Re)starts the runner: stops a running routine and its click handler, subscribes the click
    // catcher and starts the routine on the game root. The queue and the busy flag stay.
    void Init(TutorialTriggerSystem& triggerSystem);
    // Stops the routine and removes the click handler (the tutorial system is being dropped).
    // Must run outside the event centre's delivery.
    void Stop();

    // Queue entry of fired triggers; nothing while the guide switch is off.
    void AddAction(int id) override;
    // Appends the id unconditionally (queue entry and chained next actions).
    void AddActionUnchecked(int id);
    // The queue is empty and no action is being played.
    [[nodiscard]] bool IsActionComplete() const;

    // The open panel named `uiName` among the window layers' panels, then among the blurred-
    // background manager's top attachments; null when none.
    [[nodiscard]] static Platform::GameObject* FindUIWithName(std::string_view uiName);
    // A scene object's position seen by the main camera, brought into the interface camera's
    // world at depth `zDepth`.
    [[nodiscard]] static glm::vec3 ComputeUIWorldPosition(Platform::Transform* sceneTransform,
                                                          float zDepth);
    // The card bag re-orders: the current deck's entry, or the guide's card, moved first and
    // renamed "Cardroot404".
    static void SwapCurrentUsedDeckFromBagUI(Platform::Transform* cardBagUI,
                                             const Lobby::CardBagModel& cardBagModel);
    static void SwapStrategistFromBagUI(Platform::Transform* cardBagUI);

    // The click catcher: records clicked object keys while a click condition waits.
    void OnRun(GameEvents::SingleParaEvent<int> event) override;

  private:
    TutorialTriggerSystem* triggerSystem_ = nullptr;
    bool subscribed_ = false;
};

}  // namespace Tutorial
