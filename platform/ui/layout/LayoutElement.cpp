#include "platform/ui/layout/LayoutElement.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/layout/LayoutRebuilder.h"

namespace Platform {

// ---- layout values ---------------------------------------------------------------------------

namespace LayoutUtility {
namespace {
// The winning value of `read` among the object's enabled elements (highest priority; within it
// the largest), `fallback` when none sets one.
template <typename Read>
float Property(const RectTransform& rect, Read read, float fallback) {
    float value = fallback;
    int best = INT32_MIN;
    for (const auto& c : rect.gameObject()->components()) {
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e || !c->isActiveAndEnabled()) continue;
        const int priority = e->layoutPriority();
        if (priority < best) continue;
        const float v = read(*e);
        if (v < 0.0f) continue;
        if (priority > best) {
            value = v;
            best = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}
}  // namespace

float GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                     : Property(
                           rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

float GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred =
        axis == 0 ? Property(
                        rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f)
                  : Property(
                        rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
    return std::max(GetMinSize(rect, axis), preferred);
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                     : Property(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}
}  // namespace LayoutUtility

// ---- layout element --------------------------------------------------------------------------

void LayoutElement::MarkDirty() {
    if (gameObject()) LayoutRebuilder::MarkLayoutForRebuild(gameObject()->rectTransform());
}

void LayoutElement::Set(float& field, float v) {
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
