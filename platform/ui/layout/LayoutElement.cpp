/*
 * Resolves the minimum, preferred and flexible size of a rect from the layout elements on its
 * object, and lets a fitter write one of those sizes back to the rect. LayoutElement only stores
 * values and asks for a rebuild when one changes; the values take effect when GetLayoutSizes next
 * reads them. ContentSizeFitter calls the same functions from its horizontal and vertical layout
 * steps. Axis 0 is horizontal and axis 1 vertical throughout.
 */
#include "platform/ui/layout/LayoutElement.h"

#include "platform/ui/UICast.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/layout/LayoutRebuilder.h"

namespace Platform {

// ---- layout values ---------------------------------------------------------------------------

namespace LayoutUtility {

// Per value: among the enabled elements the highest priority that sets it (>= 0) wins, the
// largest within that priority; unset values read 0.
LayoutSizes GetLayoutSizes(const RectTransform& rect, int axis) {
    float value[3] = {0.0f, 0.0f, 0.0f};
    // The starting priority is the lowest int, so the first element that sets a value takes it
    // whatever its own priority.
    int best[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
    for (const auto& c : rect.gameObject()->components()) {
        auto* e = UICast<ILayoutElement>(c.get());
        if (!e || !c->isActiveAndEnabled()) continue;
        const int priority = e->layoutPriority();
        const float v[3] = {axis == 0 ? e->minWidth() : e->minHeight(),
                            axis == 0 ? e->preferredWidth() : e->preferredHeight(),
                            axis == 0 ? e->flexibleWidth() : e->flexibleHeight()};
        for (int k = 0; k < 3; ++k) {
            // Each of the three values has its own contest, so an element that sets only the
            // minimum leaves the other two to lower priorities. With 80 at priority 0, then 50 and
            // 70 at priority 1, the result is 70: the higher priority replaces even a larger
            // value.
            if (priority < best[k] || v[k] < 0.0f) continue;
            if (priority > best[k]) {
                value[k] = v[k];
                best[k] = priority;
            } else if (v[k] > value[k]) {
                value[k] = v[k];
            }
        }
    }
    // Preferred is raised to the minimum, so callers can interpolate from min to preferred: min 50
    // with preferred 30 gives 50 for both.
    return {value[0], std::max(value[0], value[1]), value[2]};
}

float GetMinSize(const RectTransform& rect, int axis) {
    return GetLayoutSizes(rect, axis).min;
}
float GetPreferredSize(const RectTransform& rect, int axis) {
    return GetLayoutSizes(rect, axis).preferred;
}
float GetFlexibleSize(const RectTransform& rect, int axis) {
    return GetLayoutSizes(rect, axis).flexible;
}

}  // namespace LayoutUtility

// ---- layout element --------------------------------------------------------------------------

void LayoutElement::MarkDirty() {
    if (gameObject()) LayoutRebuilder::MarkLayoutForRebuild(gameObject()->rectTransform());
}

void LayoutElement::Set(float& field, float v) {
    // An unchanged value returns early, so setting the same size every frame queues no rebuild.
    if (field == v) return;
    field = v;
    MarkDirty();
}

void LayoutElement::SetIgnoreLayout(bool v) {
    if (ignoreLayout_ == v) return;
    ignoreLayout_ = v;
    MarkDirty();
}

void LayoutElement::SetLayoutPriority(int p) {
    if (priority_ == p) return;
    priority_ = p;
    MarkDirty();
}

void LayoutElement::OnEnable() {
    UISystem::Current();
    MarkDirty();
}
void LayoutElement::OnDisable() {
    // GetLayoutSizes skips disabled elements, so the sizes may now come from other components and
    // must be worked out again.
    MarkDirty();
}

// ---- content size fitter ---------------------------------------------------------------------

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    fit_[0] = m;
    if (gameObject()) LayoutRebuilder::MarkLayoutForRebuild(gameObject()->rectTransform());
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
    fit_[1] = m;
    if (gameObject()) LayoutRebuilder::MarkLayoutForRebuild(gameObject()->rectTransform());
}

void ContentSizeFitter::HandleSelfFitting(int axis) {
    RectTransform* rt = gameObject()->rectTransform();
    // An unconstrained axis is left as it is, so its size can be set by hand or by a parent.
    if (!rt || fit_[axis] == FitMode::Unconstrained) return;
    const float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                      : LayoutUtility::GetPreferredSize(*rt, axis);
    if (rt->rect().size()[axis] != size)
        rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    HandleSelfFitting(0);
}
void ContentSizeFitter::SetLayoutVertical() {
    HandleSelfFitting(1);
}

void ContentSizeFitter::OnEnable() {
    UISystem::Current().AddFitter(this);
    LayoutRebuilder::MarkLayoutForRebuild(gameObject()->rectTransform());
}

void ContentSizeFitter::OnDisable() {
    if (UISystem* s = UISystem::TryCurrent()) s->RemoveFitter(this);
}

}  // namespace Platform
