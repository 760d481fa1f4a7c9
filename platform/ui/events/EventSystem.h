#pragma once
// The event system: once per frame, in the input phase, its input module reads the input device,
// raycasts through every enabled raycaster and sends the pointer events to the objects hit. It
// also keeps the current selection (the object that takes keyboard and update-selected events).
// The most recently enabled event system is the current one.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/ui/events/PointerEventData.h"

namespace Platform {

class BaseInputModule;

class EventSystem : public Component {
  public:
    EventSystem() = default;
    EventSystem(const EventSystem& other)
        : Component(other), pixelDragThreshold(other.pixelDragThreshold) {}

    // The current event system, or null.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Deselects the previous object (its deselect handlers) and selects `go` (its select
    // handlers). A call made from inside a select or deselect handler is refused with an error.
    void SetSelectedGameObject(GameObject* go, BaseEventData* eventData = nullptr);
    bool alreadySelecting() const { return selecting_; }

    // Pixels the pointer must move from its press before a drag begins (and before the press
    // stops counting as a click).
    int pixelDragThreshold = 10;

    // Every hit of every enabled raycaster under eventData.position, front first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    // Whether the pointer (mouse -1 by default, or a touch's finger id) is over an object.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    BaseInputModule* currentInputModule() const;
    // One pass of the input module; the input-phase hook calls it every frame.
    void Process();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Ref<GameObject> selected_;
    bool selecting_ = false;
    HookToken hook_ = 0;
};

}  // namespace Platform
