#pragma once
// Canvas groups act on everything below their object: alpha multiplies the drawn colours,
// interactable false makes controls below non-interactive, blocksRaycasts false makes the
// graphics below invisible to pointer raycasts (events reach what lies underneath). A group with
// ignoreParentGroups stops the effect of the groups above it.
#include "platform/core/Component.h"

namespace Platform {

class Transform;
class GameObject;

class CanvasGroup : public Component {
  public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup& other) = default;

    float alpha() const { return alpha_; }
    // Clamped to 0..1.
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v);

    // The product of the enabled groups' alphas on the object and above it (up to and including
    // the first group that ignores its parents).
    [[nodiscard]] static float GroupAlpha(const Transform* t);
    // False when an enabled group on the object or above (within the same bound) blocks no
    // raycasts.
    [[nodiscard]] static bool AllowsRaycasts(const Transform* t);
    [[nodiscard]] static bool AllowsInteraction(const GameObject* go);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace Platform
