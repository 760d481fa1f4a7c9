#pragma once
// Pieces every playback routine shares: raising a tutorial event and waiting for the tutorial,
// hiding a card through the card-view system, and the model and proxy the routines act on.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/playback/PlaybackScene.h"
#include "battle/presentation/views/Movers.h"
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

// A zone card's place in the model: its zone, side and slot.
struct ZoneCardPlace {
    uint64_t handle;
    int zone;
    ZoneSide side;
    int slot;
};

// Every zone card with a view, in zone, side and slot order; a view away from its slot is pushed
// onto `group` (with `lerpType` and `parameter`), one already there is set onto it.
std::vector<ZoneCardPlace> PushZoneCardsToSlots(const Data::BattleDataManager& data,
                                                LerpPositionHelper& group,
                                                LerpPositionHelper::LerpType lerpType,
                                                float parameter);
// The cards are attached to the zone slots they were moved to, and a holder of a view (a clip)
// is placed at the view.
void AttachZoneCards(const std::vector<ZoneCardPlace>& placed);

}  // namespace BattleProcessorHelper

// The model and proxy of the battle being played (the running battle's unless a test points
// elsewhere, BattleModelSource).
Data::BattleDataManager* PlaybackData();
BattleMsgProxy* PlaybackProxy();

// Whether a card has a view; a card without one is logged once per call site with `what`.
bool HasView(const Data::BattleDataManager& data, uint64_t handle, const char* what);

}  // namespace Battle::Presentation
