/*
 * Turns pointer and selection events into one visual state and tints the target graphic to match.
 * Event handlers record flags and then call EvaluateAndTransition, which picks a state from those
 * flags and the interactable check and passes it to DoStateTransition for colouring. Selection
 * itself belongs to the event system: Select and a press request it there, while hasSelection_
 * changes in OnSelect, OnDeselect and OnDisable.
 */
#include "platform/ui/controls/Selectable.h"

#include "platform/ui/events/EventSystem.h"

namespace Platform {

// The pointer and selection flags and tint_ keep their defaults, so a copy of a pressed or
// selected control starts neither pressed nor selected.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      transition(other.transition),
      colors(other.colors),
      targetGraphic(other.targetGraphic),
      selectOnPress(other.selectOnPress),
      interactable_(other.interactable_) {}

void Selectable::Awake() {
    if (!targetGraphic) {
        // The control's own graphic, when it has one.
        for (const auto& c : gameObject()->components()) {
            if (c.get() == this) continue;
            // Other controls on the same object are passed over even if they could be tinted; the
            // first remaining tintable component wins.
            if (dynamic_cast<Selectable*>(c.get())) continue;
            if (IsTintable(c.get())) {
                targetGraphic = c.get();
                break;
            }
        }
    }
}

void Selectable::OnEnable() {
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    // Clearing the flags keeps an old hover or press from reappearing when the control is enabled
    // again.
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    if (EventSystem* es = EventSystem::current();
        es && es->currentSelectedGameObject() == gameObject() && !es->alreadySelecting())
        es->SetSelectedGameObject(nullptr);
    // Calling this directly bypasses the active check and the interactable state, so Normal is
    // applied even to a control that is not interactable.
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    if (!value) {
        if (EventSystem* es = EventSystem::current();
            es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    EvaluateAndTransition();
}

// Canvas groups do not announce their changes, so they are read each time.
bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroupsAllowInteraction(this);
}

void Selectable::OnCanvasGroupChanged() {
    EvaluateAndTransition();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the priority. A control that is hovered, selected and held down
    // shows Pressed, then Selected after release; Highlighted appears once the selection has moved
    // elsewhere.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
    if (!isActiveAndEnabled()) return;
    DoStateTransition(currentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition != Transition::ColorTint) return;
    glm::vec4 color = colors.normalColor;
    switch (state) {
        case SelectionState::Normal:
            color = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            color = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            color = colors.pressedColor;
            break;
        case SelectionState::Selected:
            color = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            color = colors.disabledColor;
            break;
    }
    // The multiplier scales alpha too: the default disabled alpha of 0.5 with a multiplier of 2
    // gives 1.0. tint_ takes the final colour at once, even while the graphic is still fading.
    tint_ = color * colors.colorMultiplier;
    TintGraphic(targetGraphic.get(), tint_, instant ? 0.0f : colors.fadeDuration);
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable() && selectOnPress) {
        if (EventSystem* es = eventData.eventSystem(); es && !es->alreadySelecting())
            es->SetSelectedGameObject(gameObject(), &eventData);
    }
    // Recorded even when the control is not interactable. The state stays Disabled, but becomes
    // Pressed if interaction is allowed and evaluated again while the button is held.
    pointerDown_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransition();
}

}  // namespace Platform
