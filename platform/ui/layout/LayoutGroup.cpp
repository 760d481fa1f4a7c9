/*
 * Computes the sizes a group needs from its children and then positions, and optionally resizes,
 * those children within the group's rect. The work runs in four steps: horizontal input,
 * horizontal placement, vertical input, vertical placement. The horizontal input step collects
 * rectChildren_, which the later steps reuse, so it has to come first. Input steps store totals
 * that include padding, and placement compares them with the actual rect size to share out or
 * align the difference. Rows and columns share one implementation driven by an axis and a
 * direction flag, while the grid works with uniform cells.
 */
#include "platform/ui/layout/LayoutGroup.h"

#include "platform/ui/UICast.h"

// Sections: base group; horizontal and vertical groups; grid.

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/layout/LayoutRebuilder.h"

namespace Platform {

// ---- base group ------------------------------------------------------------------------------

LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : Component(other), padding_(other.padding_), childAlignment_(other.childAlignment_) {}

RectTransform* LayoutGroup::rectTransform() const {
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

void LayoutGroup::SetDirty() {
    if (gameObject()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::SetPadding(const RectOffset& p) {
    padding_ = p;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    childAlignment_ = a;
    SetDirty();
}

void LayoutGroup::OnEnable() {
    UISystem::Current().AddLayoutGroup(this);
    // Puts the version back to its initial value, so a children version recorded before the group
    // was disabled does not count as already seen.
    seenChildrenVersion_ = ~0ull;
    SetDirty();
}

void LayoutGroup::OnDisable() {
    if (UISystem* s = UISystem::TryCurrent()) s->RemoveLayoutGroup(this);
    // The parent's layout loses this group's sizes.
    if (RectTransform* rt = rectTransform())
        LayoutRebuilder::MarkLayoutForRebuild(
            rt->parent() ? rt->parent()->gameObject()->rectTransform() : rt);
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // Clearing comes before the null check, so a group without a RectTransform keeps no pointers
    // to former children.
    rectChildren_.clear();
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    for (Transform* child : rt->children()) {
        GameObject* go = child->gameObject();
        RectTransform* crt = go->rectTransform();
        if (!crt || !go->activeInHierarchy()) continue;
        // One enabled component that ignores layout is enough to leave the child out; the others
        // cannot bring it back. Disabled ones have no say.
        bool ignored = false;
        for (const auto& c : go->components())
            if (auto* ig = UICast<ILayoutIgnorer>(c.get());
                ig && c->isActiveAndEnabled() && ig->ignoreLayout())
                ignored = true;
        if (!ignored) rectChildren_.push_back(crt);
    }
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // Relies on TextAnchor listing its nine values row by row from the upper left. Value 5 is
    // column 2 and row 1, giving 1 horizontally and 0.5 vertically. The division by 3 must stay an
    // integer division.
    const int a = static_cast<int>(childAlignment_);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// The surplus is what remains of the rect after content and padding, and alignment decides how
// much of it goes before the content. With width 200, padding 10 on both sides and content 100,
// the surplus is 80, so centred content starts at 50. A negative surplus works too: content 240
// starts at -20 and overflows both sides equally.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
    const RectTransform* rt = rectTransform();
    const float available = rt ? rt->rect().size()[axis] : 0.0f;
    const float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

// The totals are expected to include padding; SetChildrenAlongAxis compares them directly with the
// full rect size.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible,
                                        int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos) {
    SetChildAlongAxisWithScale(rect, axis, pos, 1.0f);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
    SetChildAlongAxisWithScale(rect, axis, pos, size, 1.0f);
}

namespace {
// Children of groups hang from the group's top-left corner; positions run right and down.
void AnchorTopLeft(RectTransform* rect) {
    // With both anchors on one point the child no longer stretches with its parent, so sizeDelta
    // can be used as its size. The comparisons avoid writes that change nothing.
    if (rect->anchorMin() != glm::vec2(0.0f, 1.0f)) rect->SetAnchorMin({0.0f, 1.0f});
    if (rect->anchorMax() != glm::vec2(0.0f, 1.0f)) rect->SetAnchorMax({0.0f, 1.0f});
}
// Converts a distance from the top-left edge into a pivot position. With pos 10, size 100, pivot
// 0.5 and scale 1, x becomes 60 and y becomes -60, since y grows upwards while pos runs down. The
// vertical case uses one minus the pivot because the pivot is measured from the bottom edge. Scale
// shortens or lengthens the distance from the edge to the pivot.
void PlaceAlongAxis(RectTransform* rect, int axis, float pos, float size, float scale) {
    glm::vec2 p = rect->anchoredPosition();
    p[axis] = axis == 0 ? pos + size * rect->pivot()[axis] * scale
                        : -pos - size * (1.0f - rect->pivot()[axis]) * scale;
    if (p != rect->anchoredPosition()) rect->SetAnchoredPosition(p);
}
}  // namespace

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos,
                                             float scale) {
    if (!rect) return;
    AnchorTopLeft(rect);
    // Without a given size the child keeps its own, which is still needed to find where its pivot
    // lies.
    PlaceAlongAxis(rect, axis, pos, rect->sizeDelta()[axis], scale);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size,
                                             float scale) {
    if (!rect) return;
    AnchorTopLeft(rect);
    glm::vec2 sd = rect->sizeDelta();
    // Only this axis is replaced, so a size set by the pass for the other axis survives. The
    // stored size is unscaled; scale affects the position alone.
    sd[axis] = size;
    if (sd != rect->sizeDelta()) rect->SetSizeDelta(sd);
    PlaceAlongAxis(rect, axis, pos, size, scale);
}

// ---- horizontal and vertical groups ------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
    spacing_ = s;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool v) {
    forceExpand_[0] = v;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool v) {
    forceExpand_[1] = v;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool v) {
    control_[0] = v;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool v) {
    control_[1] = v;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildScaleWidth(bool v) {
    useScale_[0] = v;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildScaleHeight(bool v) {
    useScale_[1] = v;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetReverseArrangement(bool v) {
    reverse_ = v;
    SetDirty();
}

namespace {
using ChildSizes = LayoutUtility::LayoutSizes;
// An uncontrolled child counts with its current size as both minimum and preferred. Forced
// expansion then raises flexible to at least 1 even for such a child: its slot grows, though the
// child itself is not resized. Flexible values of 0 and 3 become 1 and 3, so larger shares keep
// their weight.
ChildSizes GetChildSizes(const RectTransform& child, int axis, bool control, bool forceExpand) {
    ChildSizes s;
    if (!control) {
        s.min = child.sizeDelta()[axis];
        s.preferred = s.min;
        s.flexible = 0.0f;
    } else {
        s = LayoutUtility::GetLayoutSizes(child, axis);
    }
    if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}
}  // namespace

// Adds up the children along the stacking axis and takes the largest child across it. With padding
// 20, spacing 5 and children of 50 and 70, the stacking total is 145 and the cross total 90.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = axis == 0 ? padding().horizontal() : padding().vertical();
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.0f;
    // True when the axis is not the stacking one: axis 1 for a horizontal group, axis 0 for a
    // vertical one.
    const bool alongOtherAxis = isVertical != (axis == 1);
    // Kept for SetChildrenAlongAxis, which follows on the same axis with nothing changed between.
    auto& cache = childSizes_[axis];
    cache.clear();
    for (RectTransform* child : rectChildren_) {
        ChildSizes s = GetChildSizes(*child, axis, control_[axis], forceExpand_[axis]);
        // Cached before scaling, because SetChildrenAlongAxis applies the scale itself; caching
        // scaled sizes would apply it twice.
        cache.push_back(s);
        if (useScale_[axis]) {
            const float scale = child->localScale()[axis];
            s.min *= scale;
            s.preferred *= scale;
            s.flexible *= scale;
        }
        if (alongOtherAxis) {
            totalMin = std::max(s.min + combinedPadding, totalMin);
            totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing_;
            totalPreferred += s.preferred + spacing_;
            totalFlexible += s.flexible;
        }
    }
    // The loop adds one spacing per child, but n children have n - 1 gaps. An empty group has
    // added none, so nothing is taken off.
    if (!alongOtherAxis && !rectChildren_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Uses the totals and cached sizes left by CalcAlongAxis for the same axis, so that call must come
// first. Across the stacking axis each child is fitted on its own; along it the children share the
// space and a running position moves from one to the next.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const float size = rt->rect().size()[axis];
    const bool control = control_[axis], scaleOn = useScale_[axis], expand = forceExpand_[axis];
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const size_t n = rectChildren_.size();
    // Reversal changes only the order in which children and their cached sizes are visited; both
    // go through this index so they stay paired.
    const auto index = [&](size_t i) { return reverse_ ? n - 1 - i : i; };
    const auto childAt = [&](size_t i) { return rectChildren_[index(i)]; };
    const auto& cache = childSizes_[axis];
    const auto sizesAt = [&](size_t i) {
        // If the cache does not match the number of children, sizes are read afresh instead of
        // indexing out of range.
        return cache.size() == n ? cache[index(i)]
                                 : GetChildSizes(*childAt(i), axis, control, expand);
    };

    if (alongOtherAxis) {
        const float inner = size - (axis == 0 ? padding().horizontal() : padding().vertical());
        for (size_t i = 0; i < n; ++i) {
            RectTransform* child = childAt(i);
            const ChildSizes s = sizesAt(i);
            const float scale = scaleOn ? child->localScale()[axis] : 1.0f;
            // The child takes the inner space, limited by its minimum and, unless flexible, its
            // preferred size. With size 100 and padding 20 the inner space is 80: a child with min
            // 30 and preferred 60 gets 60, or all 80 if flexible. When the inner space falls below
            // the minimum, the minimum holds and the child overflows.
            const float required =
                std::clamp(inner, s.min, s.flexible > 0.0f ? size : std::max(s.min, s.preferred));
            const float start = GetStartOffset(axis, required * scale);
            if (control) {
                SetChildAlongAxisWithScale(child, axis, start, required, scale);
            } else {
                // An uncontrolled child keeps its size and is aligned inside its slot: a slot of
                // 80 and a child of 40 give an offset of 20 when centred.
                const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxisWithScale(child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = axis == 0 ? static_cast<float>(padding().left) : static_cast<float>(padding().top);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0.0f) {
        // Space beyond the preferred total is used in one of two ways. If no child is flexible,
        // the whole block is moved by the alignment; padding is subtracted here because
        // GetStartOffset adds it again. Otherwise the block starts at the padding and the surplus
        // is divided by flexible weight: 300 available, 200 preferred and a flexible total of 2
        // give 50 per unit.
        if (GetTotalFlexibleSize(axis) == 0.0f)
            pos = GetStartOffset(axis,
                                 GetTotalPreferredSize(axis) -
                                     (axis == 0 ? padding().horizontal() : padding().vertical()));
        else if (GetTotalFlexibleSize(axis) > 0.0f)
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0.0f;
    // Between the minimum and preferred totals every child grows by the same fraction of its own
    // range. Totals of 100 and 200 in a size of 150 give 0.5, so a child with min 40 and preferred
    // 80 gets 60. Below the minimum total the fraction stays 0 and the children overflow. The
    // check avoids dividing by zero when the totals are equal.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = std::clamp(
            (size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)),
            0.0f, 1.0f);
    for (size_t i = 0; i < n; ++i) {
        RectTransform* child = childAt(i);
        const ChildSizes s = sizesAt(i);
        const float scale = scaleOn ? child->localScale()[axis] : 1.0f;
        float childSize = s.min + (s.preferred - s.min) * minMaxLerp;
        childSize += s.flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxisWithScale(child, axis, pos, childSize, scale);
        } else {
            const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxisWithScale(child, axis, pos + offsetInCell, scale);
        }
        // Advances by the scaled size, matching the scaled totals from CalcAlongAxis. It uses the
        // slot size, not the child's own, so uncontrolled children keep their share of the spare
        // space around them.
        pos += childSize * scale + spacing_;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call fills rectChildren_, which CalcAlongAxis reads; in the opposite order the
    // totals would describe the previous children.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

// ---- grid ------------------------------------------------------------------------------------

void GridLayoutGroup::SetStartCorner(Corner c) {
    startCorner_ = c;
    SetDirty();
}
void GridLayoutGroup::SetStartAxis(Axis a) {
    startAxis_ = a;
    SetDirty();
}
void GridLayoutGroup::SetCellSize(glm::vec2 s) {
    cellSize_ = s;
    SetDirty();
}
void GridLayoutGroup::SetSpacing(glm::vec2 s) {
    spacing_ = s;
    SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint c) {
    constraint_ = c;
    SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int n) {
    // The count is used as a divisor for rows and columns and as the length of a line of cells, so
    // it must not reach zero.
    constraintCount_ = std::max(1, n);
    SetDirty();
}

namespace {
// Rounds up so that a partly filled line counts as a full one: 7 cells in lines of 3 need 3 lines.
int CeilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : 0;
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren_.size());
    int minColumns, preferredColumns;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, constraintCount_);
    } else {
        // With no constraint the grid can shrink to one column but prefers a roughly square block:
        // 10 children give a square root of about 3.16, hence 4 columns.
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    }
    const float pad = static_cast<float>(padding().horizontal());
    // One spacing is taken off because gaps lie only between columns: 3 columns of 100 with
    // spacing 10 need 320 plus padding. The flexible value of -1 means unset to GetLayoutSizes,
    // leaving it to other elements on the object.
    SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                          pad + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1.0f,
                          0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren_.size());
    int minRows;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, constraintCount_);
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        // The row count depends on the actual width, so the rect must have its final width before
        // this step. Width 320 without padding, with cells of 100 and spacing 10, holds 3 per row,
        // so 7 children need 3 rows. The small 0.001 keeps rounding errors from dropping a column
        // that fits exactly, and a rect too narrow for one cell still gets one.
        const RectTransform* rt = rectTransform();
        const float width = rt ? rt->rect().width : 0.0f;
        const int perRow = std::max(
            1, static_cast<int>(std::floor((width - padding().horizontal() + spacing_.x + 0.001f) /
                                           (cellSize_.x + spacing_.x))));
        minRows = CeilDiv(count, perRow);
    }
    const float space = padding().vertical() + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
    // Minimum and preferred are equal, because at a given width the number of rows is already
    // settled.
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}
void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int count = static_cast<int>(rectChildren_.size());
    if (axis == 0) {
        // The horizontal pass only sizes the cells; the vertical one places them.
        for (RectTransform* child : rectChildren_) {
            if (child->anchorMin() != glm::vec2(0.0f, 1.0f)) child->SetAnchorMin({0.0f, 1.0f});
            if (child->anchorMax() != glm::vec2(0.0f, 1.0f)) child->SetAnchorMax({0.0f, 1.0f});
            if (child->sizeDelta() != cellSize_) child->SetSizeDelta(cellSize_);
        }
        return;
    }
    const RectTransform* rt = rectTransform();
    // Leaving on zero children also protects the clamps below, whose upper bound would otherwise
    // be less than their lower bound of 1.
    if (!rt || count == 0) return;
    const glm::vec2 size = rt->rect().size();
    int cellsX = 1, cellsY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        // The other count stays 1 unless the children overflow one line: with 3 columns, 7
        // children take 3 rows and 2 children take one.
        cellsX = constraintCount_;
        if (count > cellsX) cellsY = CeilDiv(count, cellsX);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellsY = constraintCount_;
        if (count > cellsY) cellsX = CeilDiv(count, cellsY);
    } else {
        const auto fit = [](float avail, float cell, float gap) {
            if (cell + gap <= 0.0f) return INT_MAX;
            return std::max(1, static_cast<int>(std::floor((avail + gap + 0.001f) / (cell + gap))));
        };
        // The column count follows the same formula as perRow in CalculateLayoutInputVertical.
        // Change both together, or the reported height will not match the rows placed here.
        cellsX = fit(size.x - padding().horizontal(), cellSize_.x, spacing_.x);
        cellsY = fit(size.y - padding().vertical(), cellSize_.y, spacing_.y);
    }
    // Relies on the order of the Corner values: the remainder picks left or right, the quotient
    // top or bottom. LowerLeft is 2, giving 0 and 1.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        perMainAxis = cellsX;
        // The block is measured by the cells in use rather than those that would fit, so alignment
        // works on what is visible: 2 children in a row with space for 5 count as 2 columns.
        actualX = std::clamp(cellsX, 1, count);
        actualY = std::clamp(cellsY, 1, CeilDiv(count, perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, count);
        actualX = std::clamp(cellsX, 1, CeilDiv(count, perMainAxis));
    }
    // Padding is left out because GetStartOffset adds it.
    const glm::vec2 required{actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                             actualY * cellSize_.y + (actualY - 1) * spacing_.y};
    const glm::vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int px, py;
        // The index runs along the start axis first and then moves to the next line. With 3 per
        // line, index 4 is column 1 of row 1 when filling horizontally.
        if (startAxis_ == Axis::Horizontal) {
            px = i % perMainAxis;
            py = i / perMainAxis;
        } else {
            px = i / perMainAxis;
            py = i % perMainAxis;
        }
        // Starting from the right or bottom mirrors the cell within the used block: in 3 columns,
        // column 0 becomes 2, so a partly filled last row sits at the right.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        // Steps by cell plus spacing: from a start of 10 with a step of 110, column 2 begins at
        // 230.
        SetChildAlongAxis(rectChildren_[i], 0, start.x + (cellSize_.x + spacing_.x) * px,
                          cellSize_.x);
        SetChildAlongAxis(rectChildren_[i], 1, start.y + (cellSize_.y + spacing_.y) * py,
                          cellSize_.y);
    }
}

}  // namespace Platform
