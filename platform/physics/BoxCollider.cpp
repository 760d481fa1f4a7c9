/*
 * Keeps the list of enabled colliders that physics queries walk, and computes a collider's world
 * box from its transform on demand.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace Platform {

namespace {
std::vector<BoxCollider*>& EnabledList() {
    static std::vector<BoxCollider*> list;
    return list;
}
}  // namespace

const std::vector<BoxCollider*>& BoxCollider::Enabled() {
    return EnabledList();
}

void BoxCollider::OnEnable() {
    auto& list = EnabledList();
    // Guards against a second entry, which would make queries report the collider twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void BoxCollider::OnDisable() {
    auto& list = EnabledList();
    if (auto it = std::find(list.begin(), list.end(), this); it != list.end()) list.erase(it);
}

Bounds BoxCollider::bounds() const {
    const Transform* t = transform();
    const glm::vec3 h = size_ * 0.5f;
    // Starts inside out, so the first corner sets both limits.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    // The bits of i pick the sign on each axis: i = 5 is binary 101, giving +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local =
            center_ + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        const glm::vec3 w = t->TransformPoint(local);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace Platform
