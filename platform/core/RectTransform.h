#pragma once
// The transform of user-interface objects: a rectangle placed in the parent's rectangle by anchors.
//  - anchorMin/anchorMax: corners of the anchor box, as fractions of the parent's rect (0..1).
//  - pivot: the point of the own rect (fractions) that the position refers to and that rotation
//    and scale turn around.
//  - sizeDelta: own size minus the anchor box's size; size = (anchorMax - anchorMin) * parentSize +
//  sizeDelta.
//  - anchoredPosition: the pivot's position relative to the anchor reference point, the point
//    lerp(anchorMin, anchorMax, pivot) of the parent's rect.
//  - offsetMin/offsetMax: the lower-left and upper-right corners relative to the anchor box's ones.
//  - rect(): the own rectangle in local space, relative to the pivot.
// The parent's rect is that of a RectTransform parent; any other parent (or none) counts as an
// empty rect at its origin. Local positions are derived, so they follow a parent that is resized.
#include <array>

#include "platform/core/Rect.h"
#include "platform/core/Transform.h"

namespace Platform {

class RectTransform final : public Transform {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    glm::vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const glm::vec2& v) {
        anchorMin_ = v;
        MarkChanged();
    }
    glm::vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const glm::vec2& v) {
        anchorMax_ = v;
        MarkChanged();
    }
    glm::vec2 pivot() const { return pivot_; }
    void SetPivot(const glm::vec2& v) {
        pivot_ = v;
        MarkChanged();
    }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const glm::vec2& v) {
        sizeDelta_ = v;
        MarkChanged();
    }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const glm::vec2& v) {
        anchoredPosition_ = v;
        MarkChanged();
    }
    glm::vec3 anchoredPosition3D() const { return {anchoredPosition_, localPosition_.z}; }
    void SetAnchoredPosition3D(const glm::vec3& v) {
        anchoredPosition_ = {v.x, v.y};
        localPosition_.z = v.z;
        MarkChanged();
    }
    glm::vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    void SetOffsetMin(const glm::vec2& v);
    glm::vec2 offsetMax() const {
        return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
    }
    void SetOffsetMax(const glm::vec2& v);

    Rect rect() const;
    // The rect of the parent this one is placed in (empty for a non-rect parent).
    Rect parentRect() const;
    // Keeps the anchors and sets sizeDelta so that the size along `axis` is `size`.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, `inset` from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Corners in local and world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetLocalCorners() const;
    std::array<glm::vec3, 4> GetWorldCorners() const;

  protected:
    glm::vec3 ComputeLocalPosition() const override;
    void AssignLocalPosition(const glm::vec3& p) override;
    void CopyLocalFrom(const Transform& other) override;

  private:
    friend class GameObject;
    glm::vec2 AnchorReference() const;

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    glm::vec2 anchoredPosition_{0.0f};
};

}  // namespace Platform
