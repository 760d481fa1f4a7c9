#pragma once
// A scroll view: the content rect moves inside the viewport (the own rect when none is set) by
// drags and the wheel, horizontally and/or vertically. Movement types: unrestricted; elastic (the
// content can be pulled past its bounds with growing resistance and springs back within about
// `elasticity` seconds); clamped (never past the bounds). After a drag the content coasts with
// its release velocity, which decays by decelerationRate per second (inertia). The normalised
// position is 0..1 per axis (0 = left/bottom edge of the content in view). Every change of the
// content's position or of either rect raises onValueChanged with the normalised position, in
// the late update of the frame (a drag or wheel event moves the content in the input phase).
#include "platform/core/Event.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/events/PointerEventData.h"

namespace Platform {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    Event<glm::vec2> onValueChanged;

    glm::vec2 velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool dragging() const { return dragging_; }
    RectTransform* viewRect() const;

    glm::vec2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(glm::vec2 v) {
        SetNormalizedPosition(v.x, 0);
        SetNormalizedPosition(v.y, 1);
    }
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    // Moves the content (along the enabled axes) and updates the bounds.
    void SetContentAnchoredPosition(glm::vec2 position);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    // The content's rect in the viewport's space, widened to the viewport where smaller.
    struct Bounds {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        glm::vec2 size() const { return max - min; }
        friend bool operator==(const Bounds&, const Bounds&) = default;
    };
    Bounds contentBounds() const;
    Bounds viewBounds() const;

  protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;

  private:
    void UpdateBounds() const;
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    void UpdatePrevData();

    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    bool scrolling_ = false;
    glm::vec2 pointerStartLocal_{0.0f};
    glm::vec2 contentStart_{0.0f};
    mutable Bounds content_;
    mutable Bounds view_;
    Bounds prevContent_;
    Bounds prevView_;
    glm::vec2 prevPosition_{0.0f};
    bool hasPrev_ = false;
};

// Critically damped spring towards `target` (the classic smooth-damp step).
[[nodiscard]] float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                               float deltaTime);

}  // namespace Platform
