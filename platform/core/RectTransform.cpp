/*
 * Derives a rectangle's size and local position from its anchors, pivot, sizeDelta and anchored
 * position, measured against the parent's rect. Nothing is cached: rect climbs the chain of
 * RectTransform parents on each call. ComputeLocalPosition and AssignLocalPosition override the
 * base hooks, so Transform's world methods work on the derived x and y, while z still comes from
 * localPosition_.
 */
#include "platform/core/RectTransform.h"

namespace Platform {

Rect RectTransform::parentRect() const {
    if (const auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return Rect{};
}

Rect RectTransform::rect() const {
    // Anchors 0 to 1 in a parent 200 wide with sizeDelta -20 give a width of 180, and pivot 0.5
    // puts x at -90.
    const glm::vec2 size = (anchorMax_ - anchorMin_) * parentRect().size() + sizeDelta_;
    return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference() const {
    const Rect pr = parentRect();
    return pr.position() + pr.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

glm::vec3 RectTransform::ComputeLocalPosition() const {
    return {AnchorReference() + anchoredPosition_, localPosition_.z};
}

void RectTransform::AssignLocalPosition(const glm::vec3& p) {
    // The exact reverse of ComputeLocalPosition, so a position that is set reads back the same
    // under an unchanged parent.
    anchoredPosition_ = glm::vec2(p) - AnchorReference();
    localPosition_.z = p.z;
}

void RectTransform::SetOffsetMin(const glm::vec2& v) {
    const glm::vec2 offset = v - offsetMin();
    // The opposite corner must stay put. With pivot 0.5 and an offset of 10, the size drops by 10
    // and the anchored position rises by 5, which leaves offsetMax unchanged.
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (glm::vec2(1.0f) - pivot_);
    MarkChanged();
}

void RectTransform::SetOffsetMax(const glm::vec2& v) {
    const glm::vec2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    MarkChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    // Solves the size formula for sizeDelta: 150 wanted in a parent of 200 with anchors 0 to 1
    // gives -50.
    sizeDelta_[i] = size - parentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
    MarkChanged();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    // Equal anchors make the anchor box zero wide on this axis, so sizeDelta is the full size
    // whatever the parent's. The other axis is untouched.
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    // With inset 10, size 50 and pivot 0.5 the pivot lands at 35 from a near edge, or at -35 from
    // a far one.
    anchoredPosition_[axis] =
        fromEnd ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    MarkChanged();
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {glm::vec3(r.xMin(), r.yMin(), 0.0f), glm::vec3(r.xMin(), r.yMax(), 0.0f),
            glm::vec3(r.xMax(), r.yMax(), 0.0f), glm::vec3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    const glm::mat4 m = localToWorldMatrix();
    for (auto& c : corners) c = glm::vec3(m * glm::vec4(c, 1.0f));
    return corners;
}

void RectTransform::CopyLocalFrom(const Transform& other) {
    Transform::CopyLocalFrom(other);
    if (const auto* r = dynamic_cast<const RectTransform*>(&other)) {
        anchorMin_ = r->anchorMin_;
        anchorMax_ = r->anchorMax_;
        pivot_ = r->pivot_;
        sizeDelta_ = r->sizeDelta_;
        anchoredPosition_ = r->anchoredPosition_;
    }
}

}  // namespace Platform
