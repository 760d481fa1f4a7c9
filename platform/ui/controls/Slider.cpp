/*
 * Keeps a number within a range and shows it by moving the anchors of the fill and handle rects.
 * Values from callers and from the pointer end in Set, which clamps, stores, redraws and then
 * notifies. Pointer input first passes through UpdateDrag, which converts a screen position to a
 * 0..1 fraction of the handle's parent rect, or of the fill's parent without a handle. offset_
 * carries the grab point from the press to the drags that follow.
 */
#include "platform/ui/controls/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransformUtility.h"

namespace Platform {

Slider::Slider(const Slider& other)
    : Selectable(other),
      fillRect(other.fillRect),
      handleRect(other.handleRect),
      direction_(other.direction_),
      min_(other.min_),
      max_(other.max_),
      whole_(other.whole_),
      value_(other.value_) {}

void Slider::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    fillRect = map.Map(fillRect);
    handleRect = map.Map(handleRect);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    Set(value_, false);
    // Set returns early when the value is unchanged, so the rects need this separate update.
    UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    // Listeners hear of a range change when it moves the value: 0.8 in a new range of 0 to 0.5
    // becomes 0.5. An unchanged value still needs the redraw below, as 1 is at the end of 0..1 but
    // a quarter along 0..4.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    whole_ = value;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // std::clamp requires ordered bounds, and min_ may be greater than max_.
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    // Avoids dividing by a zero or tiny range. A descending range works: from 10 to 0, the value
    // 2.5 gives -7.5 / -10 = 0.75.
    if (std::abs(max_ - min_) < 1e-6f) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(min_ + (max_ - min_) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
    const float clamped = Clamp(v);
    // Also ends recursion when a listener sets the value it has just received.
    if (clamped == value_) return;
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        // The cross axis keeps its full 0..1 stretch. With RightToLeft and n = 0.25, the fill
        // spans 0.75 to 1 and both handle anchors sit at 0.75.
        glm::vec2 lo(0.0f), hi(1.0f);
        if (reversed())
            lo[a] = 1.0f - n;
        else
            hi[a] = n;
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[a] = hi[a] = reversed() ? 1.0f - n : n;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData, const Camera* camera) {
    RectTransform* handle = handleRect.get();
    RectTransform* fill = fillRect.get();
    const Transform* parent = handle ? handle->parent() : (fill ? fill->parent() : nullptr);
    const auto* clickRect = dynamic_cast<const RectTransform*>(parent);
    if (!clickRect) return;
    const Rect r = clickRect->rect();
    const int a = axis();
    if (r.size()[a] <= 0.0f) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*clickRect, eventData.position,
                                                                  camera, local))
        return;
    local -= r.position();
    // In a rect 200 wide, a pointer 60 from the left with an offset of 10 gives 50 / 200 = 0.25.
    // On a 0..8 range that sets 2, or 6 when reversed.
    const float val = std::clamp((local - offset_)[a] / r.size()[a], 0.0f, 1.0f);
    SetNormalizedValue(reversed() ? 1.0f - val : val);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() ||
        !IsInteractable())
        return;
    Selectable::OnPointerDown(eventData);
    // A press on the handle stores its distance from the centre and leaves the value alone, so the
    // handle does not jump when the drag begins. A press elsewhere must clear the old offset
    // before UpdateDrag uses it.
    offset_ = glm::vec2(0.0f);
    RectTransform* handle = handleRect.get();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(
                      *handle, eventData.position, eventData.pressEventCamera())) {
        glm::vec2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(
                *handle, eventData.position, eventData.pressEventCamera(), local))
            offset_ = local - handle->rect().center();
    } else {
        UpdateDrag(eventData, eventData.pressEventCamera());
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    // Checked on every drag event, so disabling interaction halfway through a drag stops further
    // changes.
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() ||
        !IsInteractable())
        return;
    UpdateDrag(eventData, eventData.pressEventCamera());
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

}  // namespace Platform
