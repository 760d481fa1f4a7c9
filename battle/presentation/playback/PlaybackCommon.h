#pragma once
// Pieces every playback routine shares: raising a tutorial event and waiting for the tutorial,
// moving transforms together over a time, hiding a card through the card-view system, and the
// model and proxy the routines act on.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "battle/logic/data/BattleDataManager.h"
#include "data/player/GameEvents.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/routine/Routine.h"

namespace Battle {
class BattleMsgProxy;
}

namespace Battle::Presentation {

using GameEvents::EEventType;

namespace BattleProcessorHelper {

// Queues the event on the global event centre, waits two frames (the event is delivered and any
// tutorial action it starts is queued), then a frame at a time until the tutorial is idle.
Platform::Routine YieldDispatch(GameEvents::SingleParaEvent<int> argument);
Platform::Routine YieldDispatch(GameEvents::SingleParaEvent2<uint64_t, int> argument);
inline Platform::Routine YieldDispatch(EEventType type, int parameter) {
    return YieldDispatch(GameEvents::SingleParaEvent<int>{type, parameter});
}

// The card is marked HIDING; two frames pass, in which the card-view system releases its view and
// the logic system takes it out of its hand or zone.
Platform::Routine ApplyCardHideComplete(uint64_t handle, Data::BattleDataManager& data);

}  // namespace BattleProcessorHelper

// Transforms moved together from where they stand to their targets. The time step of the frame in
// which Play starts already counts, so a 0.2 s move at 0.125 s per frame arrives one frame later.
class LerpPositionHelper {
  public:
    enum class LerpType { PROGRESS_LERP, POW_LERP };
    void Push(Platform::Transform* moved, const glm::vec3& target);
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    Platform::Routine Play(float seconds, LerpType type, float parameter);

  private:
    struct Entry {
        Platform::Ref<Platform::Transform> moved;
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
    };
    std::vector<Entry> entries_;
};

// The model and proxy of the battle being played (the running battle's unless a test points
// elsewhere, BattleModelSource).
Data::BattleDataManager* PlaybackData();
BattleMsgProxy* PlaybackProxy();

// Whether a card has a view; a card without one is logged once per call site with `what`.
bool HasView(const Data::BattleDataManager& data, uint64_t handle, const char* what);

}  // namespace Battle::Presentation
