#pragma once
// The lobby scene's component: the home screen's main panel object (lobby screens hide it while
// they are open) and the parent under which pre-loaded card views are parked.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace Lobby {

class HomeManager : public Platform::Component {
  public:
    static constexpr int32_t kDefaultPreCardCount = 16;

    Platform::Ref<Platform::GameObject> HomeMainUI;
    Platform::Ref<Platform::Transform> PreCardParent;
    int32_t PreCardCount = kDefaultPreCardCount;

    // Shows or hides the main panel (nothing when the panel is gone).
    void SetHomeMainActive(bool active);
    // Destroys the card views parked under PreCardParent.
    void ClearPreCard();
    // Kept for the scene's bindings; the name check happens on the rename screen.
    void CheckRoleName() {}
};

}  // namespace Lobby
