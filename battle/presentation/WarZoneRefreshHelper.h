#pragma once
// The war-zone picker: while the player drags a card it casts a box from the card away from the
// camera every frame, finds the war zone hit first and highlights that zone's view.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"

namespace Platform {
class Camera;
class Transform;
}  // namespace Platform

namespace Battle::Presentation {

class BattleMainScene;

class WarZoneRefreshHelper {
  public:
    explicit WarZoneRefreshHelper(BattleMainScene* mainScene);
    // Starts picking for `node` with half extents size / 2 on the layers of `layerMask`.
    void ApplyCurrentContext(Platform::Transform* node, glm::vec3 size, std::uint32_t layerMask);
    void ClearContext();
    [[nodiscard]] int GetCurrentIndex() const { return currentIndex_; }
    void Update();
    // The zone whose view is on the hit object's grandparent; -1 (logged) otherwise.
    [[nodiscard]] int GetZoneIndexFromHit(const Platform::Transform* hitTransform) const;
    bool picking() const { return static_cast<bool>(applyTransform_); }

  private:
    void SetCurrentSelectedZonePreview(int index);
    int currentIndex_ = -1;
    BattleMainScene* mainScene_;
    Platform::Ref<Platform::Camera> mainCamera_;
    glm::vec3 halfBoxSize_{5.0f, 5.0f, 5.0f};
    std::uint32_t layerMask_ = 0;
    Platform::Ref<Platform::Transform> applyTransform_;
    int warZoneLayer_ = -1;
};

}  // namespace Battle::Presentation
