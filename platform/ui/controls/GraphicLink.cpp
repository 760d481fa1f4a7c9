// The controls' view of graphics and canvas groups.
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/controls/GraphicTint.h"
#include "platform/ui/controls/Selectable.h"

namespace Platform {
namespace {
// Returns the tint on the graphic's object, adding one on first use. On an object that is pending
// destroy nothing new is added, so the result can be null and callers check it.
GraphicTint* TintOf(Component* graphic) {
    GameObject* go = graphic->gameObject();
    if (auto* t = go->GetComponent<GraphicTint>()) return t;
    if (go->isPendingDestroy()) return nullptr;
    return go->AddComponent<GraphicTint>();
}
}  // namespace

void GraphicTint::SetTint(const Color& c) {
    // The same value leaves the mesh alone; only a change marks the graphic dirty.
    if (c == tint_) return;
    tint_ = c;
    SetGraphicDirty();
}

void GraphicTint::SetAlpha(float a) {
    if (a == alpha_) return;
    alpha_ = a;
    SetGraphicDirty();
}

void GraphicTint::ModifyMesh(std::vector<UIQuad>& quads) {
    for (auto& q : quads) {
        q.color *= tint_;
        // This alpha counts on top of the tint's own: a quad at 0.8 with tint alpha 0.5 and alpha_
        // 0.5 ends at 0.2.
        q.color.a *= alpha_;
    }
}

bool IsTintable(const Component* c) {
    return dynamic_cast<const ITintTarget*>(c) != nullptr ||
           dynamic_cast<const Graphic*>(c) != nullptr;
}

// Fades are not animated: the state's colour shows at once.
void TintGraphic(Component* graphic, const glm::vec4& color, float duration) {
    // A component that is an ITintTarget takes the colour itself, even if it is also a Graphic.
    if (auto* t = dynamic_cast<ITintTarget*>(graphic)) {
        t->SetControlTint(color, duration);
    } else if (dynamic_cast<Graphic*>(graphic)) {
        if (GraphicTint* tint = TintOf(graphic)) tint->SetTint(color);
    }
}

void SetGraphicAlpha(Component* graphic, float alpha) {
    if (auto* t = dynamic_cast<ITintTarget*>(graphic)) {
        t->SetControlAlpha(alpha);
    } else if (dynamic_cast<Graphic*>(graphic)) {
        if (GraphicTint* tint = TintOf(graphic)) tint->SetAlpha(alpha);
    }
}

bool CanvasGroupsAllowInteraction(const Component* c) {
    return c && CanvasGroup::AllowsInteraction(c->gameObject());
}

}  // namespace Platform
