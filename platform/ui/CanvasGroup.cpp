/*
 * Combines the canvas groups on an object and above it into one alpha, raycast or interaction
 * answer. The three static queries share the upward walk of ForGroups and keep no result, so a
 * changed group counts from the next query. Alpha multiplies along the whole walk, while the two
 * yes or no queries end at the first refusal.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/ui/UICast.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/UISystem.h"

namespace Platform {

namespace {
void DrawDirty() {
    if (UISystem* s = UISystem::TryCurrent()) s->SetDrawDirty();
}

// Calls visit(group) for the enabled groups on `t` and above, nearest first, until one ignores
// its parents or visit returns false.
template <typename Visit>
void ForGroups(const Transform* t, Visit visit) {
    for (; t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject()->components()) {
            auto* g = UICast<CanvasGroup>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            if (!visit(*g)) return;
            // Noted but not acted on yet: other groups on the same object still count, and just
            // the objects above are cut off.
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) return;
    }
}
}  // namespace

void CanvasGroup::SetAlpha(float a) {
    alpha_ = std::clamp(a, 0.0f, 1.0f);
    DrawDirty();
}

void CanvasGroup::SetIgnoreParentGroups(bool v) {
    ignoreParentGroups_ = v;
    DrawDirty();
}

void CanvasGroup::OnEnable() {
    DrawDirty();
}
void CanvasGroup::OnDisable() {
    DrawDirty();
}

float CanvasGroup::GroupAlpha(const Transform* t) {
    // Stays 1 when no group applies; two nested groups of 0.5 give 0.25.
    float a = 1.0f;
    ForGroups(t, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsRaycasts(const Transform* t) {
    bool allows = true;
    ForGroups(t, [&](const CanvasGroup& g) {
        // Plain assignment is enough, because returning false ends the walk and no later group can
        // overwrite the refusal.
        allows = g.blocksRaycasts();
        return allows;
    });
    return allows;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    // A null object refuses interaction, whereas a null transform in AllowsRaycasts finds no group
    // and allows.
    if (!go) return false;
    bool allows = true;
    ForGroups(go->transform(), [&](const CanvasGroup& g) {
        allows = g.interactable();
        return allows;
    });
    return allows;
}

}  // namespace Platform
