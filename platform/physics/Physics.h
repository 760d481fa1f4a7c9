#pragma once
// Queries over the box colliders (BoxCollider.h): a ray cast and a box cast, each giving the first
// hit by distance among the colliders whose object's layer is in the mask. As with the engine the
// game was designed for, a box that already overlaps a collider where the sweep starts does not
// hit it (so a dragged card's own collider never stops its cast), nor does a ray starting inside.
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"

namespace Platform {

struct RaycastHit {
    BoxCollider* collider = nullptr;
    Transform* transform() const;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
};

class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    [[nodiscard]] static bool Raycast(const Ray& ray, RaycastHit& hit,
                                      float maxDistance = kInfinity,
                                      std::uint32_t layerMask = kAllLayers);
    // Every hit along the ray, nearest first.
    static void RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits,
                           float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers);
    // Sweeps an axis-aligned box of half extents `halfExtents` from `center` along `direction`
    // (normalised here; a zero direction hits nothing).
    [[nodiscard]] static bool BoxCast(glm::vec3 center, glm::vec3 halfExtents, glm::vec3 direction,
                                      RaycastHit& hit, float maxDistance = kInfinity,
                                      std::uint32_t layerMask = kAllLayers);
};

}  // namespace Platform
