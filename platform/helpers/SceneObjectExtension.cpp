/*
 * Helpers that change or search a transform hierarchy, plus a coroutine that waits in scaled time.
 * The layer and search helpers recurse through the children, while re-parenting has to allow for
 * child lists that shrink as it works.
 */
#include "platform/helpers/SceneObjectExtension.h"

#include <vector>

#include "platform/time/Time.h"

namespace Platform {

void SceneObjectExtension::TrySetActive(GameObject* gameObject, bool value) {
    if (gameObject && gameObject->activeSelf() != value) gameObject->SetActive(value);
}

void SceneObjectExtension::SetLayer(GameObject* gameObject, int layer) {
    if (!gameObject) return;
    gameObject->SetLayer(layer);
    // SetChildLayer calls back into SetLayer for each child, and this mutual recursion carries the
    // layer down to the leaves.
    SetChildLayer(gameObject, layer);
}

void SceneObjectExtension::SetChildLayer(GameObject* gameObject, int layer) {
    if (!gameObject) return;
    for (Transform* child : gameObject->transform()->children())
        SetLayer(child->gameObject(), layer);
}

Transform* SceneObjectExtension::FindChildDeep(Transform* root, std::string_view childName) {
    if (!root) return nullptr;
    if (root->name() == childName) return root;
    for (Transform* child : root->children())
        if (Transform* found = FindChildDeep(child, childName)) return found;
    return nullptr;
}

void SceneObjectExtension::SetSubCanvasToParent(RectTransform* rc, RectTransform* parent) {
    if (!rc || !parent) return;
    rc->SetParent(parent, false);
    rc->SetAnchorMin({0.0f, 0.0f});
    rc->SetAnchorMax({1.0f, 1.0f});
    rc->SetOffsetMin({0.0f, 0.0f});
    rc->SetOffsetMax({0.0f, 0.0f});
    rc->SetAnchoredPosition3D({0.0f, 0.0f, 0.0f});
    rc->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void SceneObjectExtension::ReplaceChildrenToNewParent(Transform* sourceParent,
                                                      Transform* destParent) {
    // With equal parents the loop at the end would never empty the source.
    if (!sourceParent || !destParent || sourceParent == destParent) return;
    if (destParent->IsChildOf(sourceParent)) {
        // A destination inside the source's own tree cannot take its ancestors: move the others.
        std::vector<Transform*> children = sourceParent->children();
        // Walks a copy, since SetParent changes the source's own child list.
        for (Transform* child : children)
            if (!destParent->IsChildOf(child)) child->SetParent(destParent, true);
        return;
    }
    while (sourceParent->childCount() > 0) sourceParent->GetChild(0)->SetParent(destParent, true);
}

// With 0.02 s frames, a wait of 0.02 yields once, then reaches 0 and ends at the second step.
Routine SceneObjectExtension::WaitForSeconds(float seconds) {
    float remaining = seconds;
    // Written as a negated comparison so that NaN also ends the wait instead of yielding forever.
    if (!(remaining > 0.0f)) co_return;
    for (;;) {
        co_await NextFrame();
        remaining -= Time::deltaTime();
        if (!(remaining > 0.0f)) co_return;
    }
}

}  // namespace Platform
