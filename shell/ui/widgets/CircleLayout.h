#pragma once
// Children laid out on a circle (evenly all round, or over a sector), and a scroller that turns
// such a circle by dragging and snaps the nearest child to angle 0.
#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/layout/LayoutGroup.h"

namespace Framework::UI {

class CircleLayoutGroup : public Platform::LayoutGroup {
  public:
    enum class LayoutMode { Hypodispersion = 0, Sector = 1 };

    CircleLayoutGroup() = default;
    CircleLayoutGroup(const CircleLayoutGroup& o) = default;

    LayoutMode mode = LayoutMode::Hypodispersion;
    float radius = 100.0f;
    float initAngle = 0.0f;  // degrees
    bool keepRadLen = false;
    float keepRadLenVal = 0.0f;
    float sectorAngle = 90.0f;  // degrees
    bool sectorAlignCenter = false;
    bool sectorAnticlockwise = false;
    bool childLookCenter = false;
    std::vector<float> ChildDegList;  // the children's angles in degrees, in child order

    // The angles (radians) of n children under the group's settings; empty for a sector of none.
    [[nodiscard]] std::vector<float> ChildAngles(int n) const;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { Arrange(); }
    void SetLayoutVertical() override { Arrange(); }
    // Places the children now.
    void Arrange();

  private:
    float extentHeight_ = 0.0f;
};

class CircleScroller : public Platform::Component,
                       public Platform::IPointerDownHandler,
                       public Platform::IBeginDragHandler,
                       public Platform::IDragHandler,
                       public Platform::IEndDragHandler {
  public:
    struct Snap {
        bool Enable = true;
        float VelocityThreshold = 0.5f;
        float Duration = 0.3f;
    };
    struct AutoScrollState {
        bool Enable = false;
        glm::quat TargetRotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::function<void()> OnComplete;
    };

    Snap snap;
    bool draggable = true;
    float rotationSpeed = 100.0f;
    Platform::Ref<CircleLayoutGroup> contentLayout;
    Platform::Ref<Platform::RectTransform> Content;
    AutoScrollState autoScrollState;

    [[nodiscard]] int TargetIndex() const { return targetIndex_; }
    // Scrolls to child i (nothing for an index outside the children).
    void SetTargetIndex(int i);
    // Turns the content so that the child at `degrees` comes to angle 0.
    void ScrollTo(float degrees, std::function<void()> onComplete = nullptr);
    [[nodiscard]] bool scrolling() const { return autoScrollState.Enable; }
    // The content's rotation about the view axis in degrees, in (-180, 180].
    [[nodiscard]] float ContentAngle() const;

    void OnPointerDown(Platform::PointerEventData& e) override;
    void OnBeginDrag(Platform::PointerEventData& e) override;
    void OnDrag(Platform::PointerEventData& e) override;
    void OnEndDrag(Platform::PointerEventData& e) override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    void CancelScroll();
    CircleLayoutGroup* Layout();
    int targetIndex_ = -1;
    glm::vec2 scrollStartPosition_{0.0f};
    glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool dragging_ = false;
};

}  // namespace Framework::UI
