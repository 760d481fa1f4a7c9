/*
 * Tests points against a mask's padded rect and requests a redraw when a mask changes. Masks build
 * no geometry here; they mark the current UISystem's draw list dirty, or do nothing when there is
 * no system.
 */
#include "platform/ui/graphics/Mask.h"

#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UISystem.h"

namespace Platform {

namespace {
void DrawDirty() {
    if (UISystem* s = UISystem::TryCurrent()) s->SetDrawDirty();
}
}  // namespace

RectTransform* MaskBase::rectTransform() const {
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

bool MaskBase::IsRaycastLocationValid(glm::vec2 screenPoint, const Camera* camera) const {
    const RectTransform* rt = rectTransform();
    // Without a rect there is nothing to clip against, so the point passes; a failed projection
    // below rejects it.
    if (!rt) return true;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, camera, local))
        return false;
    const Rect r = rt->rect();
    const glm::vec4 pad = clipPadding();
    // Padding (10, 20, 30, 40) on a 100x100 rect leaves 60x40.
    const Rect inner{r.x + pad.x, r.y + pad.y, r.width - pad.x - pad.z, r.height - pad.y - pad.w};
    return inner.Contains(local);
}

void MaskBase::OnEnable() {
    DrawDirty();
}
void MaskBase::OnDisable() {
    DrawDirty();
}

void Mask::SetShowMaskGraphic(bool v) {
    showMaskGraphic_ = v;
    DrawDirty();
}

void RectMask2D::SetPadding(glm::vec4 p) {
    padding_ = p;
    DrawDirty();
}

}  // namespace Platform
