#pragma once
// Dirty marking and rebuilding of layouts. Marking a rect walks up through the parents that carry
// an enabled layout group; the top-most one is the layout root, rebuilt once in the frame's render
// phase (before the draw list). Groups and fitters also notice on their own when their children
// were added, removed, reordered or (de)activated, or their own size changed.
#include "platform/core/RectTransform.h"

namespace Platform {

namespace LayoutRebuilder {

// Queues the layout around `rect` for this frame's rebuild (null is ignored).
void MarkLayoutForRebuild(RectTransform* rect);
// Lays out the subtree of `root` now: every controller at or below it.
void ForceRebuildLayoutImmediate(RectTransform* root);

}  // namespace LayoutRebuilder

// Reading an object's layout values: among its enabled layout elements the highest priority that
// sets a value (>= 0) wins; preferred is at least min; unset values read 0.
namespace LayoutUtility {

struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;  // at least min
    float flexible = 0.0f;
};
// The three values along `axis` (0 horizontal, 1 vertical) in one pass over the components.
[[nodiscard]] LayoutSizes GetLayoutSizes(const RectTransform& rect, int axis);
[[nodiscard]] float GetMinSize(const RectTransform& rect, int axis);
[[nodiscard]] float GetPreferredSize(const RectTransform& rect, int axis);
[[nodiscard]] float GetFlexibleSize(const RectTransform& rect, int axis);
[[nodiscard]] inline float GetMinWidth(const RectTransform& r) {
    return GetMinSize(r, 0);
}
[[nodiscard]] inline float GetPreferredWidth(const RectTransform& r) {
    return GetPreferredSize(r, 0);
}
[[nodiscard]] inline float GetFlexibleWidth(const RectTransform& r) {
    return GetFlexibleSize(r, 0);
}
[[nodiscard]] inline float GetMinHeight(const RectTransform& r) {
    return GetMinSize(r, 1);
}
[[nodiscard]] inline float GetPreferredHeight(const RectTransform& r) {
    return GetPreferredSize(r, 1);
}
[[nodiscard]] inline float GetFlexibleHeight(const RectTransform& r) {
    return GetFlexibleSize(r, 1);
}

}  // namespace LayoutUtility

}  // namespace Platform
