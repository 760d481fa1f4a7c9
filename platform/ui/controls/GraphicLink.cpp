// The controls' view of graphics and canvas groups.
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/controls/Selectable.h"

namespace Platform {

bool IsTintable(const Component* c) {
    return dynamic_cast<const ITintTarget*>(c) != nullptr;
}

void TintGraphic(Component* graphic, const glm::vec4& color, float duration) {
    if (auto* t = dynamic_cast<ITintTarget*>(graphic)) t->SetControlTint(color, duration);
}

void SetGraphicAlpha(Component* graphic, float alpha) {
    if (auto* t = dynamic_cast<ITintTarget*>(graphic)) t->SetControlAlpha(alpha);
}

bool CanvasGroupsAllowInteraction(const Component* c) {
    return c && CanvasGroup::AllowsInteraction(c->gameObject());
}

}  // namespace Platform
