/*
 * Answers ray and box casts by testing each enabled collider's world-aligned bounds in turn. Sweep
 * filters the colliders and EnterBox finds the entry distance, while the public calls supply a
 * visitor that collects the hits or keeps the nearest. Directions are normalized first, so
 * distances are in world units.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"

namespace Platform {

Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

namespace {

// Slab test of a ray against a box; the entry distance in `t` when the ray starts outside and
// enters within maxDistance.
bool EnterBox(glm::vec3 origin, glm::vec3 dir, glm::vec3 lo, glm::vec3 hi, float maxDistance,
              float& t) {
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int a = 0; a < 3; ++a) {
        // Parallel to this pair of faces: dividing would give infinities or NaN, so the ray only
        // has to lie between them.
        if (std::fabs(dir[a]) < 1e-12f) {
            if (origin[a] < lo[a] || origin[a] > hi[a]) return false;
            continue;
        }
        float t0 = (lo[a] - origin[a]) / dir[a];
        float t1 = (hi[a] - origin[a]) / dir[a];
        // A ray going the negative way meets the far face first. From 5 along -1 to a box from 2
        // to 3, t0 = 3 and t1 = 2 swap, and entry is at 2.
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        // The ray leaves one slab before it enters another, so it misses the box.
        if (tNear > tFar) return false;
    }
    // Starting inside (or touching) is no hit.
    if (tNear <= 0.0f) return false;
    if (tNear > maxDistance) return false;
    t = tNear;
    return true;
}

template <typename Visit>
void Sweep(glm::vec3 origin, glm::vec3 dir, glm::vec3 grow, float maxDistance, std::uint32_t mask,
           Visit visit) {
    for (BoxCollider* c : BoxCollider::Enabled()) {
        const GameObject* go = c->gameObject();
        // State is checked again at query time, so being in the list is not enough for a hit.
        if (!go || !go->activeInHierarchy() || !c->enabled()) continue;
        if (!LayerMask::Contains(mask, go->layer())) continue;
        // These bounds are axis-aligned, so a rotated collider is hit on its enclosing box.
        const Bounds b = c->bounds();
        float t = 0;
        if (EnterBox(origin, dir, b.min() - grow, b.max() + grow, maxDistance, t))
            visit(RaycastHit{c, t, origin + dir * t});
    }
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t mask) {
    std::vector<RaycastHit> hits;
    RaycastAll(ray, hits, maxDistance, mask);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

void Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance,
                         std::uint32_t mask) {
    // Cleared before the direction check, so a zero direction gives an empty list and not old
    // hits.
    hits.clear();
    if (glm::length(ray.direction) <= 0) return;
    Sweep(ray.origin, glm::normalize(ray.direction), glm::vec3(0), maxDistance, mask,
          [&](const RaycastHit& h) { hits.push_back(h); });
    // Colliders at equal distance stay in the order they were enabled, which also decides the one
    // Raycast returns.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
}

// With half extent 0.5, a collider from 2 to 3 grows to 1.5 to 3.5; a centre starting at 0 stops
// at 1.5, just as the leading face reaches 2. On a miss `hit` is left unchanged.
bool Physics::BoxCast(glm::vec3 center, glm::vec3 halfExtents, glm::vec3 direction, RaycastHit& hit,
                      float maxDistance, std::uint32_t mask) {
    if (glm::length(direction) <= 0) return false;
    bool found = false;
    // The box sweeps as its centre against each collider grown by the half extents.
    Sweep(center, glm::normalize(direction), glm::abs(halfExtents), maxDistance, mask,
          [&](const RaycastHit& h) {
              if (!found || h.distance < hit.distance) {
                  hit = h;
                  found = true;
              }
          });
    return found;
}

}  // namespace Platform
