/*
 * Works out which object a click landed on from three things: whether a release happened in this
 * frame, the event system's current selection and the object under the pointer. The query keeps no
 * result between calls, so a caller has to ask in the release frame itself. The static setup does
 * nothing once an event system is current, so repeated calls do not add a second one.
 */
#include "shell/ui/kit/QuillInputModule.h"

#include "platform/input/Input.h"
#include "platform/ui/events/EventSystem.h"

namespace Framework::UI {

using namespace Platform;

void QuillInputModule::EnsureEventSystem() {
    if (EventSystem::current()) return;
    GameObject* events = GameObject::Create("EventSystem");
    DontDestroyOnLoad(events);
    events->AddComponent<EventSystem>();
    events->AddComponent<QuillInputModule>();
}

GameObject* QuillInputModule::GetCurrentClickedObject() {
    const bool touches = Input::touchCount() > 0;
    const Touch first = touches ? Input::GetTouch(0) : Touch{};
    const bool released =
        Input::GetMouseButtonUp(0) ||
        (touches && (first.phase == TouchPhase::Ended || first.phase == TouchPhase::Canceled));
    if (!released) return nullptr;

    EventSystem* system = eventSystem();
    GameObject* selected = system ? system->currentSelectedGameObject() : nullptr;
    GameObject* hit = nullptr;
    if (touches) {
        // A touch is raycast afresh at its own position; the mouse branch reuses the module's last
        // pointer data and leaves the hit null without it.
        PointerEventData data(system);
        data.pointerId = first.fingerId;
        data.position = first.position;
        hit = RaycastFirst(data).gameObject.get();
    } else if (const PointerEventData* mouse = GetLastPointerEventData(kMouseLeftId)) {
        hit = mouse->pointerEnter.get();
    }
    if (!selected) return hit;
    // A hit below the selection counts as the selection (a button's label or icon).
    if (hit && hit != selected && hit->transform()->IsChildOf(selected->transform()))
        hit = selected;
    return hit == selected ? selected : nullptr;
}

}  // namespace Framework::UI
