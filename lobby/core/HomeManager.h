#pragma once
// The lobby scene's component: the home screen's main panel object (lobby screens hide it while
// they are open) and the parent under which pre-loaded card views are parked.
#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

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
    // Stops a running pre-load and destroys PreCardParent with the card views parked under it.
    void ClearPreCard();
    // Kept for the scene's bindings; the name check happens on the rename screen.
    void CheckRoleName() {}
    // Pre-loads the card views of the first owned cards, one at a time, at most PreCardCount,
    // parking each under PreCardParent (the lobby scene may bind it). A pre-load already running
    // is stopped first and the new one goes on after the views already parked, so the limit
    // holds however often it is called.
    void CreatPreCard();

    // Loads a pooled instance of a resource key and hands it over (or nothing). The default is
    // the resource pools' own loader.
    using NodeLoader =
        std::function<Platform::Routine(int32_t key, std::function<void(Platform::GameObject*)>)>;
    static void SetNodeLoader(NodeLoader loader);

  private:
    Platform::Routine Run();

    Platform::RoutineHandle mCoroutine;  // the running pre-load, if any
};

}  // namespace Lobby
