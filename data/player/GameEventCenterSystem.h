#pragma once
// The global event centre: owns one deferred event dispatcher on which any code queues event
// records; everything queued reaches its handlers at the centre's next update, never at once. The
// centre itself turns every click on a named button into a click event and raises a tick event
// every 0.1 s of scaled time.
#include <cstdint>
#include <string>

#include "containers/EventDispatcher.h"
#include "data/player/GameEvents.h"
#include "data/player/LogicSystem.h"

namespace LogicData {

class GameEventCenterSystem final : public LogicSystem {
  public:
    static constexpr float CHECK_TIME = 0.1f;

    // The centre while it exists, else null.
    static GameEventCenterSystem* s_instance;

    void OnCreate() override;
    void OnDestroy() override;

    Qk::EventDispatcher& dispatcher() { return dispatcher_; }

    // Queues CLICK_GAME_OBJECT with the interned key of the button's name (interned when new).
    void OnDefButtonClick(const std::string& btnName);

    float accumulatedTime() const { return time_; }

  protected:
    void RunUpdate() override;

  private:
    Qk::EventDispatcher dispatcher_;
    float time_ = 0.0f;
    uint64_t clickToken_ = 0;
    bool subscribed_ = false;
};

// Queues `value` on the centre's dispatcher; does nothing while no centre exists.
template <typename T>
void QueueGameEvent(const T& value) {
    if (GameEventCenterSystem::s_instance)
        GameEventCenterSystem::s_instance->dispatcher().DispatchArgument(value);
}

}  // namespace LogicData

QK_UPDATE_ORDER(LogicData::GameEventCenterSystem, LogicData::LogicSystem::GAME_EVENT_CENTER);
