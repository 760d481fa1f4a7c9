#pragma once
// The event system's raycaster for the battle scene's colliders: on a camera's object, it casts
// the ray under the pointer through that camera and reports every box collider hit on the layers
// of the camera's culling mask and of `eventMask`, nearest first, so drags and clicks reach the
// card, hand-area and war-zone colliders.
#include <cstdint>

#include "platform/ui/events/Raycaster.h"

namespace Platform {

class PhysicsRaycaster : public BaseRaycaster {
  public:
    PhysicsRaycaster() = default;
    PhysicsRaycaster(const PhysicsRaycaster& other) = default;

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    float eventCameraDepth() const override;

    std::uint32_t eventMask() const { return eventMask_; }
    void SetEventMask(std::uint32_t mask) { eventMask_ = mask; }
    // How far the ray reaches; below 0: to the camera's far plane.
    float maxRayDistance = -1.0f;

  private:
    std::uint32_t eventMask_ = 0xFFFFFFFFu;
};

}  // namespace Platform
