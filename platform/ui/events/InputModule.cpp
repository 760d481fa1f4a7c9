/*
 * Turns the frame's touch or mouse state into pointer events. Process first updates the selected
 * object, then handles touches if there are any and otherwise the mouse, and last sends submit and
 * cancel unless the update used its event. A PointerEventData per pointer lives across frames and
 * ties a press to its later drag, release and click; ProcessPress runs before ProcessMove and
 * ProcessDrag on it. Targets come from RaycastFirst, and hover changes go through
 * HandlePointerExitAndEnter.
 */
#include "platform/ui/events/InputModule.h"

#include <algorithm>

#include "platform/time/Time.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/ExecuteEvents.h"

namespace Platform {
namespace {

// Finds the nearest object that is an ancestor of both, where an object counts as its own
// ancestor. For a panel and its child the result is the panel; for objects in separate trees, or
// when either is null, it is null.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = a->transform(); ta; ta = ta->parent())
        for (Transform* tb = b->transform(); tb; tb = tb->parent())
            if (ta == tb) return ta->gameObject();
    return nullptr;
}

float SqrDistance(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

// ---- BaseInputModule ---------------------------------------------------------------------------

EventSystem* BaseInputModule::eventSystem() const {
    return GetComponent<EventSystem>();
}

// Returns the front hit that has an object, or a result with no object when nothing is hit. The
// cache is a shared buffer, emptied again before returning.
RaycastResult BaseInputModule::RaycastFirst(const PointerEventData& eventData) {
    RaycastResult first;
    if (EventSystem* system = eventSystem()) {
        system->RaycastAll(eventData, raycastCache_);
        for (const auto& hit : raycastCache_) {
            if (hit.gameObject) {
                first = hit;
                break;
            }
        }
        raycastCache_.clear();
    }
    return first;
}

// Moves the hover from the old object to `newEnter`. If either is null, everything entered so far
// exits; otherwise only the parts of the two chains below their common root get events. Going from
// a panel to its child enters the child alone, and going back exits the child alone.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    if (!newEnter || !data.pointerEnter) {
        // Innermost first: up the old hover object's chain, then whatever else was entered.
        if (GameObject* old = data.pointerEnter.get()) {
            for (Transform* t = old->transform(); t; t = t->parent()) {
                Ref<GameObject> go(t->gameObject());
                // An ancestor may have become one after the enter was sent, so objects that were
                // never entered get no exit. The entry is removed before the handler runs, which
                // keeps the loop below from sending a second exit.
                if (std::find(data.hovered.begin(), data.hovered.end(), go) == data.hovered.end())
                    continue;
                std::erase(data.hovered, go);
                ExecuteEvents::Execute(t->gameObject(), data, &IPointerExitHandler::OnPointerExit);
            }
        }
        // What remains was entered but is no longer above the old object, for instance after a
        // change of parent or when the old object itself is gone. The list is moved out first, so
        // handlers see it already empty.
        auto rest = std::move(data.hovered);
        data.hovered.clear();
        for (auto& h : rest)
            ExecuteEvents::Execute(h.get(), data, &IPointerExitHandler::OnPointerExit);
        if (!newEnter) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.get() == newEnter) return;

    GameObject* commonRoot = FindCommonRoot(data.pointerEnter.get(), newEnter);
    if (GameObject* old = data.pointerEnter.get()) {
        for (Transform* t = old->transform(); t; t = t->parent()) {
            if (commonRoot && commonRoot->transform() == t) break;
            ExecuteEvents::Execute(t->gameObject(), data, &IPointerExitHandler::OnPointerExit);
            std::erase(data.hovered, Ref<GameObject>(t->gameObject()));
        }
    }
    // Set before the enter handlers run, so they find the new object in the event data.
    data.pointerEnter = newEnter;
    for (Transform* t = newEnter->transform(); t; t = t->parent()) {
        if (commonRoot && commonRoot->transform() == t) break;
        ExecuteEvents::Execute(t->gameObject(), data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.emplace_back(t->gameObject());
    }
}

void BaseInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data) {
    EventSystem* system = eventSystem();
    if (!system) return;
    // The search climbs the tree, so pressing a child of the selected object finds that object
    // again and keeps the selection. Over empty space the result is null, and a selection is
    // cleared.
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (selectable != system->currentSelectedGameObject())
        system->SetSelectedGameObject(nullptr, &data);
}

// ---- StandaloneInputModule ---------------------------------------------------------------------

PointerEventData& StandaloneInputModule::PointerData(int id, bool& created) {
    // The data is held by pointer, so references to it stay good when further pointers are added.
    // `created` tells the caller that there is no earlier position to take a delta from.
    auto& slot = pointers_[id];
    created = !slot;
    if (created) {
        slot = std::make_unique<PointerEventData>(eventSystem());
        slot->pointerId = id;
    }
    return *slot;
}

PointerEventData* StandaloneInputModule::GetLastPointerEventData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

bool StandaloneInputModule::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* data = GetLastPointerEventData(pointerId);
    return data && data->pointerEnter;
}

void StandaloneInputModule::Process() {
    // The helpers below use the event system without a check of their own, so nothing may run
    // without one.
    if (!eventSystem()) return;
    const bool used = SendUpdateToSelected();
    if (Input::touchCount() > 0)
        ProcessTouches();
    else if (Input::mousePresent())
        ProcessMouse();
    // An update handler that uses its event, as a control taking typed keys might, keeps Return
    // and Escape from also arriving as submit and cancel.
    if (!used) SendSubmitAndCancel();
}

bool StandaloneInputModule::SendUpdateToSelected() {
    EventSystem* system = eventSystem();
    GameObject* selected = system->currentSelectedGameObject();
    if (!selected) return false;
    BaseEventData data(system);
    ExecuteEvents::Execute(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
    return data.used();
}

void StandaloneInputModule::SendSubmitAndCancel() {
    EventSystem* system = eventSystem();
    // Read again instead of passed on from the update, because the pointer events in between may
    // have changed the selection.
    GameObject* selected = system->currentSelectedGameObject();
    if (!selected) return;
    BaseEventData data(system);
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter))
        ExecuteEvents::Execute(selected, data, &ISubmitHandler::OnSubmit);
    if (Input::GetKeyDown(KeyCode::Escape))
        ExecuteEvents::Execute(selected, data, &ICancelHandler::OnCancel);
}

void StandaloneInputModule::ProcessTouches() {
    const int count = Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const Touch touch = Input::GetTouch(i);
        bool created = false;
        PointerEventData& data = PointerData(touch.fingerId, created);
        data.Reset();
        const bool pressed = touch.phase == TouchPhase::Began;
        const bool released =
            touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        // A finger that has just landed has not travelled, even if older data for its id holds
        // another position.
        data.delta = (created || pressed) ? glm::vec2(0.0f) : touch.position - data.position;
        data.position = touch.position;
        data.button = PointerEventData::InputButton::Left;
        data.scrollDelta = glm::vec2(0.0f);
        data.pointerCurrentRaycast = RaycastFirst(data);

        ProcessPress(data, pressed, released, true);
        if (!released) {
            ProcessMove(data);
            ProcessDrag(data);
        } else {
            // The release has already sent the exits, so nothing stays hovered. A later touch with
            // this id starts from fresh data, and its click count from 1. `data` must not be used
            // after this.
            pointers_.erase(touch.fingerId);
        }
    }
}

void StandaloneInputModule::ProcessMouse() {
    static constexpr int kIds[3] = {kMouseLeftId, kMouseRightId, kMouseMiddleId};
    const glm::vec2 position = Input::mousePosition();
    RaycastResult hit;
    // All three pointers are brought up to date before the first event is sent. `b` serves as
    // index for the ids, the button enum and the Input calls, so these have to keep the same
    // order.
    for (int b = 0; b < 3; ++b) {
        bool created = false;
        PointerEventData& data = PointerData(kIds[b], created);
        data.Reset();
        data.delta = created ? glm::vec2(0.0f) : position - data.position;
        data.position = position;
        data.button = static_cast<PointerEventData::InputButton>(b);
        // The wheel is given to the left pointer alone, so one turn scrolls once.
        data.scrollDelta = b == 0 ? Input::mouseScrollDelta() : glm::vec2(0.0f);
        if (b == 0) hit = RaycastFirst(data);  // one raycast serves the three buttons
        data.pointerCurrentRaycast = hit;
    }

    PointerEventData& left = *pointers_[kMouseLeftId];
    ProcessPress(left, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false);
    ProcessMove(left);
    ProcessDrag(left);
    for (int b = 1; b < 3; ++b) {
        PointerEventData& data = *pointers_[kIds[b]];
        ProcessPress(data, Input::GetMouseButtonDown(b), Input::GetMouseButtonUp(b), false);
        ProcessDrag(data);
    }
    if (left.IsScrolling())
        ExecuteEvents::ExecuteHierarchy(left.pointerCurrentRaycast.gameObject.get(), left,
                                        &IScrollHandler::OnScroll);
}

void StandaloneInputModule::ProcessPress(PointerEventData& data, bool pressed, bool released,
                                         bool isTouch) {
    GameObject* over = data.pointerCurrentRaycast.gameObject.get();
    if (pressed) {
        data.eligibleForClick = true;
        // Travel before the press must not count as movement of the press, or a drag without
        // threshold could begin in this same frame.
        data.delta = glm::vec2(0.0f);
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // Must come before the pointer-down handlers: one of them may select its own object, and
        // that selection has to stay.
        DeselectIfSelectionChanged(over, data);
        // A touch has no hover before it lands, so its enter events go out ahead of the down
        // event.
        if (isTouch && data.pointerEnter.get() != over) HandlePointerExitAndEnter(data, over);

        GameObject* press =
            ExecuteEvents::ExecuteHierarchy(over, data, &IPointerDownHandler::OnPointerDown);
        GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        // Without a down handler, the click handler stands in as the pressed object, so it still
        // gets the up event and takes part in counting clicks.
        if (!press) press = click;
        const float now = Time::unscaledTime();
        // The time is measured from press to press on the same object. If doubleClickTime were
        // 0.3, presses at 1.0, 1.2 and 1.6 seconds would count 1, 2 and 1. Unscaled time keeps
        // this independent of the game's time scale.
        if (press && press == data.lastPress.get() && now - data.clickTime < doubleClickTime)
            ++data.clickCount;
        else
            data.clickCount = 1;
        data.clickTime = now;
        data.pointerPress = press;
        data.lastPress = press;
        data.pointerClick = click;
        data.rawPointerPress = over;
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
        if (GameObject* drag = data.pointerDrag.get())
            ExecuteEvents::Execute(drag, data,
                                   &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        ExecuteEvents::Execute(data.pointerPress.get(), data, &IPointerUpHandler::OnPointerUp);
        // The handlers are compared, not the objects hit, so pressing a button's label and
        // releasing on its edge is still a click.
        GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        if (data.eligibleForClick && click && data.pointerClick.get() == click)
            ExecuteEvents::Execute(click, data, &IPointerClickHandler::OnPointerClick);
        // The drop comes before the end of the drag, so the target can still read the dragged
        // object from the event data.
        if (data.pointerDrag && data.dragging)
            ExecuteEvents::ExecuteHierarchy(over, data, &IDropHandler::OnDrop);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.pointerClick = nullptr;
        data.rawPointerPress = nullptr;
        if (data.pointerDrag && data.dragging)
            ExecuteEvents::Execute(data.pointerDrag.get(), data, &IEndDragHandler::OnEndDrag);
        data.dragging = false;
        data.pointerDrag = nullptr;
        if (isTouch) {
            HandlePointerExitAndEnter(data, nullptr);
        } else if (over != data.pointerEnter.get()) {
            // Both calls are needed: the first exits the entire old chain and the second enters
            // the entire new one, so shared ancestors get an exit and an enter here, unlike during
            // a move.
            HandlePointerExitAndEnter(data, nullptr);
            HandlePointerExitAndEnter(data, over);
        }
    }
}

void StandaloneInputModule::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
}

void StandaloneInputModule::ProcessDrag(PointerEventData& data) {
    const EventSystem* system = eventSystem();
    const float threshold = static_cast<float>(system ? system->pixelDragThreshold : 10);
    // Squares are compared to save the root. With a threshold of 10, a move of (6, 8) gives 36 +
    // 64 = 100 and already counts as beyond.
    const bool beyond = SqrDistance(data.pressPosition, data.position) >= threshold * threshold;
    // A press that has travelled past the threshold is a drag (or a swipe), not a click.
    if (data.eligibleForClick && beyond && data.rawPointerPress) data.eligibleForClick = false;

    // A pointer that rests sends no drag events, even in the middle of a drag.
    if (!data.IsPointerMoving() || !data.pointerDrag) return;
    if (!data.dragging && (!data.useDragThreshold || beyond)) {
        ExecuteEvents::Execute(data.pointerDrag.get(), data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
        data.eligibleForClick = false;
    }
    if (!data.dragging) return;
    // When the drag belongs to another object, such as a list around a pressed button, the button
    // gets its up event as the drag starts. Clearing pointerPress keeps the release from sending
    // it a second one, since Execute ignores null.
    if (data.pointerPress != data.pointerDrag) {
        ExecuteEvents::Execute(data.pointerPress.get(), data, &IPointerUpHandler::OnPointerUp);
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute(data.pointerDrag.get(), data, &IDragHandler::OnDrag);
}

}  // namespace Platform
