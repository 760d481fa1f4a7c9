#pragma once
// Small stateless operations on scene objects and their transforms. Every operation accepts null
// arguments and then does nothing (or returns null).
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/routine/Routine.h"

namespace Platform {

class SceneObjectExtension {
  public:
    // Sets the object's own active flag only when it differs from `value` (the parents' state is
    // not looked at).
    static void TrySetActive(GameObject* gameObject, bool value);
    // Sets `layer` on the object and every descendant, depth first in child order.
    static void SetLayer(GameObject* gameObject, int layer);
    // Sets `layer` on every descendant, not on the object itself.
    static void SetChildLayer(GameObject* gameObject, int layer);
    // The first transform named `childName` (exact, case-sensitive) in a depth-first search that
    // starts with `root` itself; null when none matches.
    static Transform* FindChildDeep(Transform* root, std::string_view childName);
    // Puts `rc` under `parent` (local values kept) and makes it fill the parent exactly: anchors
    // (0,0)-(1,1), offsets 0, anchored position (0,0,0), scale 1.
    static void SetSubCanvasToParent(RectTransform* rc, RectTransform* parent);
    // Moves every child of `sourceParent` under `destParent`, keeping world poses and order,
    // after the children `destParent` already has.
    static void ReplaceChildrenToNewParent(Transform* sourceParent, Transform* destParent);
    // A routine that lasts `seconds` of scaled time: its first step ends it when seconds <= 0, else
    // it yields; each later step subtracts the frame's deltaTime and ends once nothing remains.
    // With frames of 0.02 s, 0.05 s yields at its first step and at the next two and ends at the
    // fourth.
    static Routine WaitForSeconds(float seconds);
};

}  // namespace Platform
