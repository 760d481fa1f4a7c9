/*
 * Raises ButtonEvent from both pointer handlers, reading the transform at each event, so a release
 * can carry a different position than its press.
 */
#include "shell/ui/kit/ButtonPosHelper.h"

#include "platform/core/Transform.h"

namespace Framework::UI {

void ButtonPosHelper::OnPointerDown(Platform::PointerEventData&) {
    ButtonEvent.Invoke(transform()->localPosition(), true);
}

void ButtonPosHelper::OnPointerUp(Platform::PointerEventData&) {
    ButtonEvent.Invoke(transform()->localPosition(), false);
}

}  // namespace Framework::UI
