#pragma once
// Box colliders of the battle scene: a box of `size` around `center` in the object's local space.
// Enabled colliders on active objects are what the physics queries (Physics.h) hit; their world
// bounds are the axis-aligned box around the eight transformed corners.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Platform {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    bool Contains(glm::vec3 p) const {
        return glm::all(glm::lessThanEqual(min(), p)) && glm::all(glm::lessThanEqual(p, max()));
    }
};

class BoxCollider final : public Component {
  public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& other) = default;

    glm::vec3 size() const { return size_; }
    void SetSize(glm::vec3 s) { size_ = glm::abs(s); }
    glm::vec3 center() const { return center_; }
    void SetCenter(glm::vec3 c) { center_ = c; }
    Bounds bounds() const;

    // Enabled colliders on active objects, in the order they were enabled.
    static const std::vector<BoxCollider*>& Enabled();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    glm::vec3 size_{1.0f};
    glm::vec3 center_{0.0f};
};

}  // namespace Platform
