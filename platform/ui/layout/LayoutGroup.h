#pragma once
// Layout groups arrange the active children of their object (those with a RectTransform whose
// layout element does not ignore layout), inside the group's rect less its padding.
//  - LayoutGroup: the base for custom groups: it collects rectChildren, offers the placing helpers
//    and reports its own min/preferred/flexible sizes as set by SetLayoutInputForAxis;
//  - HorizontalLayoutGroup / VerticalLayoutGroup: a row or column with spacing; childControl*
//    makes the group set the children's sizes from their layout values, childForceExpand* spreads
//    spare space among all children; childAlignment places the row or column when it is smaller
//    than the rect;
//  - GridLayoutGroup: cells of cellSize with spacing, filled from startCorner along startAxis,
//    with a flexible or fixed column or row count.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/graphics/TextTypes.h"
#include "platform/ui/layout/LayoutInterfaces.h"
#include "platform/ui/layout/LayoutRebuilder.h"

namespace Platform {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
  public:
    const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& p);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override = 0;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    RectTransform* rectTransform() const;
    // The children laid out, as collected by the last CalculateLayoutInputHorizontal.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

    // Queues the group's layout root for this frame's rebuild.
    void SetDirty();

  protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other);

    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    // Where content of `requiredSpaceWithoutPadding` starts along `axis`, by childAlignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // 0, 0.5 or 1 by childAlignment (horizontal: left/centre/right; vertical: top/middle/bottom).
    float GetAlignmentOnAxis(int axis) const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Anchors the child to the parent's top-left and sets its position (from the top-left,
    // y downwards) and, when given, its size along the axis.
    void SetChildAlongAxis(RectTransform* rect, int axis, float pos);
    void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size);
    void SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float scaleFactor);
    void SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size,
                                    float scaleFactor);

    void OnEnable() override;
    void OnDisable() override;

    std::vector<RectTransform*> rectChildren_;

  private:
    friend class UISystem;
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    glm::vec2 totalMin_{0.0f};
    glm::vec2 totalPreferred_{0.0f};
    glm::vec2 totalFlexible_{0.0f};
    // What the last layout saw, so the rebuild notices changes of children or of the own size.
    std::uint64_t seenChildrenVersion_ = ~0ull;
    glm::vec2 seenSize_{-1.0f};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing() const { return spacing_; }
    void SetSpacing(float s);
    bool childForceExpandWidth() const { return forceExpand_[0]; }
    void SetChildForceExpandWidth(bool v);
    bool childForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpandHeight(bool v);
    bool childControlWidth() const { return control_[0]; }
    void SetChildControlWidth(bool v);
    bool childControlHeight() const { return control_[1]; }
    void SetChildControlHeight(bool v);
    bool childScaleWidth() const { return useScale_[0]; }
    void SetChildScaleWidth(bool v);
    bool childScaleHeight() const { return useScale_[1]; }
    void SetChildScaleHeight(bool v);
    bool reverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool v);

  protected:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup& other) = default;
    // Sizes along `axis`; `isVertical` says which axis the group stacks along.
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

  private:
    std::vector<LayoutUtility::LayoutSizes> childSizes_[2];
    float spacing_ = 0.0f;
    bool forceExpand_[2] = {true, true};
    bool control_[2] = {true, true};
    bool useScale_[2] = {false, false};
    bool reverse_ = false;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() = default;
    HorizontalLayoutGroup(const HorizontalLayoutGroup& other) = default;
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() = default;
    VerticalLayoutGroup(const VerticalLayoutGroup& other) = default;
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class GridLayoutGroup final : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup& other) = default;

    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner c);
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis a);
    glm::vec2 cellSize() const { return cellSize_; }
    void SetCellSize(glm::vec2 s);
    glm::vec2 spacing() const { return spacing_; }
    void SetSpacing(glm::vec2 s);
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint c);
    int constraintCount() const { return constraintCount_; }
    // Values below 1 are raised to 1.
    void SetConstraintCount(int n);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

  private:
    void SetCellsAlongAxis(int axis);
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    glm::vec2 cellSize_{100.0f, 100.0f};
    glm::vec2 spacing_{0.0f};
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace Platform
