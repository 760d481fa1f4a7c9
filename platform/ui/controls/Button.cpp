/*
 * Funnels left clicks and submits into one Press, which raises onClick only while the button is
 * active and interactable.
 */
#include "platform/ui/controls/Button.h"

namespace Platform {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    Press();
}

}  // namespace Platform
