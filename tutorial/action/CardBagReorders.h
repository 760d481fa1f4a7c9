#pragma once
// The guide's two card bag re-orders: the entry of the lobby deck, or the first card whose id
// holds "5101", moves to the first place of its list and is renamed "Cardroot404", so that the
// following guide steps find it by that name.
#include "platform/core/Transform.h"

namespace Lobby {
class CardBagModel;
}

namespace Tutorial {

inline constexpr const char* kGuideTargetName = "Cardroot404";
inline constexpr const char* kStrategistIdPart = "5101";

void MoveCurrentDeckFirst(Platform::Transform& cardBagUI, const Lobby::CardBagModel& model);
void MoveStrategistFirst(Platform::Transform& cardBagUI);

}  // namespace Tutorial
