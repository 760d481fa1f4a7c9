#pragma once
// Input modules turn the input device's state into pointer events; the event system runs its
// module once per frame in the input phase.
//
// StandaloneInputModule: touches when there are any, else the mouse (left, right and middle
// buttons, hover, wheel). Per pointer and frame: the raycast under the pointer; a press sends
// pointer-down to the nearest handler up the tree, remembers the click handler and the drag
// handler (which gets initialize-potential-drag); moving sends enter/exit along the trees of the
// old and new hover objects; a release sends pointer-up, then click when the click handler under
// the release is the one of the press and the press is still eligible, then drop and end-drag.
// A drag begins once the pointer has moved pixelDragThreshold pixels from its press (at once for
// a drag handler that turned useDragThreshold off). Moving past the threshold, or beginning a
// drag, ends the press's eligibility for a click: a drag never ends in a click.
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/Input.h"
#include "platform/ui/events/PointerEventData.h"

namespace Platform {

class EventSystem;

class BaseInputModule : public Component {
  public:
    virtual void Process() = 0;
    virtual bool IsPointerOverGameObject(int pointerId) const { return false; }
    EventSystem* eventSystem() const;

  protected:
    BaseInputModule() = default;
    BaseInputModule(const BaseInputModule& other) : Component(other) {}

    // The first hit of the event system's raycast at eventData.position (cleared when none).
    RaycastResult RaycastFirst(const PointerEventData& eventData);
    // Exit events along the old hover chain and enter events along the new one, up to (not
    // including) their common ancestor.
    void HandlePointerExitAndEnter(PointerEventData& eventData, GameObject* newEnter);
    // Deselects the current selection when a press lands outside it.
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& eventData);

    std::vector<RaycastResult> raycastCache_;
};

class StandaloneInputModule : public BaseInputModule {
  public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;

    StandaloneInputModule() = default;
    StandaloneInputModule(const StandaloneInputModule& other) : BaseInputModule(other) {}

    void Process() override;
    bool IsPointerOverGameObject(int pointerId) const override;
    // The pointer's data of the last processed frame, or null (a touch's data goes when it ends).
    PointerEventData* GetLastPointerEventData(int pointerId) const;

    // Seconds within which a second press on the same object counts as a double click.
    float doubleClickTime = 0.3f;

  private:
    PointerEventData& PointerData(int id, bool& created);
    void ProcessTouches();
    void ProcessMouse();
    void ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    bool SendUpdateToSelected();
    void SendSubmitAndCancel();

    std::map<int, std::unique_ptr<PointerEventData>> pointers_;
};

}  // namespace Platform
