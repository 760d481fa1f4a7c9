#pragma once
// The tutorial's action runner: fired triggers queue guide action ids; one frame-stepped routine
// on the game root takes them one at a time and plays each (chat bubbles, the guide hand, node
// and layer switches, lifting panels above the guide overlay, server requests), then chains the
// row's next action after a delay, a tap or a click on a named object. Callers that hold the game
// for the guide poll IsActionComplete once per frame.
//
// Frames: the routine wakes every 0.2 s of scaled time while the queue is empty; an action taken
// from the queue runs to its end inside the routine (its waits, its 3-second retries, its
// next-action condition, then one more frame), and the next queued action starts in the same
// step. The runner is busy from the moment an action is taken until it ends.
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "containers/EventDispatcher.h"
#include "data/player/GameEvents.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "tutorial/TutorialActionQueue.h"
#include "tutorial/action/ActionContexts.h"
#include "tutorial/action/GuideReport.h"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace Config {
struct TutorialActionConfig;
}

namespace Game {
class GameRoot;
}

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

    // Queue entry of fired triggers; nothing while the guide switch is off. A panel lift whose
    // panel is open already is done at once, without its mark and its next action.
    void AddAction(int id) override;
    // Appends the id unconditionally (queue entry and chained next actions).
    void AddActionUnchecked(int id);
    // The queue is empty and no action is being played.
    [[nodiscard]] bool IsActionComplete() const;

    // The open panel named `uiName` among the window layers' panels, then among the blurred-
    // background manager's top attachments; null when none.
    [[nodiscard]] static Platform::GameObject* FindUIWithName(std::string_view uiName);
    // A scene object's position seen by the main camera, brought into the interface world at
    // depth `zDepth` (the space of `uiNode`, the object to be placed there, when given).
    [[nodiscard]] static glm::vec3 ComputeUIWorldPosition(
        Platform::Transform* sceneTransform, float zDepth,
        const Platform::Transform* uiNode = nullptr);
    // The card bag re-orders: the current deck's entry, or the guide's card, moved first and
    // renamed "Cardroot404".
    static void SwapCurrentUsedDeckFromBagUI(Platform::Transform* cardBagUI,
                                             const Lobby::CardBagModel& cardBagModel);
    static void SwapStrategistFromBagUI(Platform::Transform* cardBagUI);

    // The click catcher: records clicked object keys while a click condition waits.
    void OnRun(GameEvents::SingleParaEvent<int> event) override;

    // ---- state, for the tests and the developer tools ----
    const std::deque<int>& queue() const { return actionMsgQueue_; }
    [[nodiscard]] bool isBusy() const { return isBusy_; }
    [[nodiscard]] bool isRunning() const { return update_.isRunning(); }
    [[nodiscard]] bool isCatchClickEvent() const { return isCatchClickEvent_; }
    const std::vector<DataCenterAction>& dataCenterTimeNodes() const {
        return report_.dataCenterTimeNodes();
    }
    const GuideReport& report() const { return report_; }
    const ContextData& contextData() const { return contextData_; }

  private:
    using Row = Config::TutorialActionConfig;

    Platform::Routine ActionUpdate();
    Platform::Routine ApplyAction(int id);
    Platform::Routine PlayEffect(const Row& row);
    Platform::Routine WaitForNextAction(const Row& row);
    Platform::Routine WaitForClickOn(const Row& row);
    void Subscribe();
    void Unsubscribe();

    std::deque<int> actionMsgQueue_;
    bool isBusy_ = false;
    Platform::RoutineHandle update_;
    Platform::Ref<Game::GameRoot> updateOwner_;
    TutorialTriggerSystem* triggerSystem_ = nullptr;
    bool subscribed_ = false;
    bool isCatchClickEvent_ = false;
    std::vector<int32_t> clickedObjects_;
    GuideReport report_;
    ContextData contextData_;
};

}  // namespace Tutorial
