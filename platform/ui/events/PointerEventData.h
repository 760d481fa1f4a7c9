#pragma once
// What the event system hands to the handlers of one event: the pointer (a touch or a mouse
// button) with its positions, the objects it entered, pressed and drags, and the raycast hits
// under it.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"

namespace Platform {

class Camera;
class EventSystem;
class BaseRaycaster;

// One object under a screen point, as a raycaster found it.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;
    float distance = 0.0f;
    // Order of the hit within its raycaster's results.
    int index = 0;
    // Draw depth of a user-interface hit (larger is drawn later, so nearer the viewer).
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    glm::vec3 worldPosition{0.0f};
    glm::vec3 worldNormal{0.0f};
    glm::vec2 screenPosition{0.0f};
    // Index of the hit's display (0 for the one screen this client has).
    int displayIndex = 0;

    bool isValid() const;
    void Clear() { *this = RaycastResult{}; }
};

class BaseEventData {
  public:
    explicit BaseEventData(EventSystem* system = nullptr) : eventSystem_(system) {}
    virtual ~BaseEventData() = default;

    EventSystem* eventSystem() const { return eventSystem_; }
    // A handler that uses the event marks it so that the sender can tell.
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }
    GameObject* selectedObject() const;

  private:
    EventSystem* eventSystem_;
    bool used_ = false;
};

class PointerEventData : public BaseEventData {
  public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };
    enum class FramePressState { Pressed, Released, PressedAndReleased, NotChanged };

    using BaseEventData::BaseEventData;

    // Touch finger id, or -1 / -2 / -3 for the left, right and middle mouse button.
    int pointerId = -1;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 scrollDelta{0.0f};
    InputButton button = InputButton::Left;
    // Presses on the same object within 0.3 s count up.
    int clickCount = 0;
    float clickTime = 0.0f;

    // The object the pointer is over (the one that took the enter event), the object that took
    // the press (its click handler), the raw object under the press, the one being dragged.
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerClick;
    Ref<GameObject> lastPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    // The objects that have taken enter events, outermost last.
    std::vector<Ref<GameObject>> hovered;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    // The press may still become a click: cleared once the pointer moves past the drag threshold
    // or a drag begins.
    bool eligibleForClick = false;
    bool dragging = false;
    // Set by a potential-drag handler that wants its drag from the first movement on.
    bool useDragThreshold = true;

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
    bool IsScrolling() const { return scrollDelta.x != 0.0f || scrollDelta.y != 0.0f; }
    // Camera of the raycaster that found the current hit, and of the press (null for overlay).
    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;
};

}  // namespace Platform
