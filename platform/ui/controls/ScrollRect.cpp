/*
 * Moves a content rectangle inside a viewport by drag, wheel, inertia and spring. The pointer
 * handlers place the content directly; LateUpdate then moves it on while no drag runs, measures
 * the velocity while one does, and raises onValueChanged when the position or bounds differ from
 * the last recorded ones. They share view_ and content_, both in the viewport's space, so
 * UpdateBounds has to run before CalculateOffset reads them. CalculateOffset gives the shift back
 * into bounds that clamping, rubber resistance and the spring start from.
 */
#include "platform/ui/controls/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/time/Time.h"
#include "platform/ui/RectTransformUtility.h"

namespace Platform {
namespace {

// How far content may hang past its bound. It grows with the pull but stays below viewSize and
// keeps the sign: a pull of 150 in a view of 500 gives about 70.8.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

}  // namespace

// One step of a damped spring towards target; velocity carries over between calls. From 0 to 10 at
// rest, with smoothTime and deltaTime 0.1, omega is 20, x is 2 and decay 1 / 6.8, so the result is
// about 5.6 and the velocity about 58.8.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

// Only the settings are copied; velocity, drag state and listeners are not.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Component(other),
      content(other.content),
      viewport(other.viewport),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      elasticity(other.elasticity),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate),
      scrollSensitivity(other.scrollSensitivity) {}

void ScrollRect::OnCloned(const CloneMap& map) {
    content = map.Map(content);
    viewport = map.Map(viewport);
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject()->rectTransform();
}

void ScrollRect::OnEnable() {
    velocity_ = glm::vec2(0.0f);
    dragging_ = false;
    // Makes the next LateUpdate record the state without raising onValueChanged.
    hasPrev_ = false;
}

void ScrollRect::UpdateBounds() const {
    RectTransform* view = viewRect();
    const RectTransform* c = content.get();
    if (!view) return;
    const Rect vr = view->rect();
    view_ = Bounds{vr.min(), vr.max()};
    if (!c) {
        content_ = Bounds{};
        return;
    }
    // Content corners in the viewport's space.
    const glm::mat4 toView = view->worldToLocalMatrix() * c->localToWorldMatrix();
    const Rect cr = c->rect();
    // Starts inverted so that the first corner sets both; taking all four keeps the box right when
    // the content is rotated.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    const glm::vec2 corners[4] = {
        cr.min(), {cr.xMin(), cr.yMax()}, cr.max(), {cr.xMax(), cr.yMin()}};
    for (const auto& corner : corners) {
        const glm::vec2 p(toView * glm::vec4(corner, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // A content smaller than the view counts as view-sized, placed by its pivot.
    glm::vec2 size = hi - lo;
    glm::vec2 center = (hi + lo) * 0.5f;
    const glm::vec2 excess = view_.size() - size;
    const glm::vec2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        if (excess[a] > 0.0f) {
            // Take content 300 high with pivot 1, flush with the top of a view 500 high: the
            // excess is 200, the centre moves down by 100 and the box becomes the view itself, so
            // no offset is called for.
            center[a] -= excess[a] * (pivot[a] - 0.5f);
            size[a] = view_.size()[a];
        }
    }
    content_ = Bounds{center - size * 0.5f, center + size * 0.5f};
}

ScrollRect::Bounds ScrollRect::contentBounds() const {
    UpdateBounds();
    return content_;
}

ScrollRect::Bounds ScrollRect::viewBounds() const {
    UpdateBounds();
    return view_;
}

// The shift that brings the content back into bounds once it has moved by delta; zero on an axis
// that is switched off. Content ending 100 short of the view's top gives y 100. The left and top
// edges are tested first and win if both edges are off.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    const glm::vec2 lo = content_.min + delta;
    const glm::vec2 hi = content_.max + delta;
    if (horizontal) {
        if (lo.x > view_.min.x)
            offset.x = view_.min.x - lo.x;
        else if (hi.x < view_.max.x)
            offset.x = view_.max.x - hi.x;
    }
    if (vertical) {
        if (hi.y < view_.max.y)
            offset.y = view_.max.y - hi.y;
        else if (lo.y > view_.min.y)
            offset.y = view_.min.y - lo.y;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    const glm::vec2 current = c->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // Pressing halts content that is still coasting, before any drag begins.
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() ||
        !content)
        return;
    UpdateBounds();
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *viewRect(), eventData.position, eventData.pressEventCamera(), pointerStartLocal_))
        return;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerEventData::InputButton::Left ||
        !isActiveAndEnabled() || !content)
        return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *viewRect(), eventData.position, eventData.pressEventCamera(), local))
        return;
    UpdateBounds();
    // Measured from the drag's start, not added up step by step, so content held back at a bound
    // meets the pointer again where it was gripped.
    glm::vec2 position = contentStart_ + (local - pointerStartLocal_);
    const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // The offset has put the content on its bound; taking the rubber part off again lets it
        // hang over by less than the pointer pulled.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view_.size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    glm::vec2 delta = eventData.scrollDelta;
    // The wheel's up moves the content down (towards its top).
    delta.y *= -1.0f;
    if (vertical && !horizontal) {
        // With one axis in use the stronger wheel direction drives it, so a sideways wheel still
        // scrolls a vertical list.
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    if (dragging_) scrolling_ = true;
    glm::vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (dt > 0.0f && !dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            // Decided for each axis: one may spring back while the other coasts.
            if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
                float speed = velocity_[a];
                const float smoothTime = scrolling_ ? elasticity * 3.0f : elasticity;
                position[a] =
                    SmoothDamp(position[a], position[a] + offset[a], speed, smoothTime, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                velocity_[a] = speed;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: 0.25 takes 1000 to 500 in half a second and to 250 in one.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f) {
        // prevPosition_ still holds the last recorded place here, so this must come before
        // UpdatePrevData.
        const glm::vec2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
        // Blending keeps one uneven frame from setting the whole throw: at dt 0.02 the new speed
        // weighs 0.2.
        velocity_ = glm::mix(velocity_, fresh, std::min(1.0f, dt * 10.0f));
    }
    if (!hasPrev_ || view_ != prevView_ || content_ != prevContent_ ||
        c->anchoredPosition() != prevPosition_) {
        const bool first = !hasPrev_;
        // Recorded before listeners run, so a move made by one differs from the record and is
        // reported next frame.
        UpdatePrevData();
        if (!first) onValueChanged.Invoke(normalizedPosition());
    }
    scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
    prevPosition_ = content ? content->anchoredPosition() : glm::vec2(0.0f);
    prevView_ = view_;
    prevContent_ = content_;
    hasPrev_ = true;
}

float ScrollRect::NormalizedPosition(int axis) const {
    UpdateBounds();
    const float contentSize = content_.size()[axis];
    const float viewSize = view_.size()[axis];
    // Content that fits has no hidden part to divide by, so the answer is just 0 or 1.
    if (contentSize <= viewSize + 1e-4f) return view_.min[axis] > content_.min[axis] ? 1.0f : 0.0f;
    return (view_.min[axis] - content_.min[axis]) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    // With 1500 hidden and value 0.5 the content's lower edge belongs 750 below the view's; from
    // the top, where it is 1500 below, the content moves up by 750.
    const float hidden = content_.size()[axis] - view_.size()[axis];
    const float wantedMin = view_.min[axis] - value * hidden;
    glm::vec2 position = c->anchoredPosition();
    const float moved = position[axis] + wantedMin - content_.min[axis];
    if (std::abs(position[axis] - moved) > 0.01f) {
        position[axis] = moved;
        // Written directly and not through SetContentAnchoredPosition, so an axis that is switched
        // off can still be placed.
        c->SetAnchoredPosition(position);
        velocity_[axis] = 0.0f;
        UpdateBounds();
    }
}

}  // namespace Platform
