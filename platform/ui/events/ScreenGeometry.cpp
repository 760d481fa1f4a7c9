/*
 * Maps a screen point into a rect's local space by meeting a ray with the rect's plane, and tests
 * containment on the result. The ray runs along the z axis without a camera and comes from the
 * registered source with one. Until that source is set, calls with a camera return false.
 */
#include "platform/ui/events/ScreenGeometry.h"

#include <cmath>

namespace Platform {
namespace {
ScreenGeometry::RaySource& Source() {
    static ScreenGeometry::RaySource source;
    return source;
}
}  // namespace

void ScreenGeometry::SetCameraRaySource(RaySource source) {
    Source() = std::move(source);
}

bool ScreenGeometry::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                        glm::vec2 screenPoint, const Camera* camera,
                                                        glm::vec2& local) {
    local = glm::vec2(0.0f);
    if (!rect) return false;
    ScreenRay ray{{screenPoint, -100.0f}, {0.0f, 0.0f, 1.0f}};
    if (camera) {
        if (!Source()) return false;
        ray = Source()(*camera, screenPoint);
    }
    // The rect's plane in world space: through its origin, facing its forward axis.
    const glm::mat4 toWorld = rect->localToWorldMatrix();
    const glm::vec3 origin(toWorld[3]);
    const glm::vec3 normal = glm::normalize(glm::vec3(toWorld * glm::vec4(0, 0, 1, 0)));
    const float denom = glm::dot(normal, ray.direction);
    // A ray parallel to the plane has no single meeting point to divide out.
    if (std::abs(denom) < 1e-8f) return false;
    // t may be negative, so a plane behind the ray's start counts too. Without a camera, an
    // unrotated rect at z = 0 gives t = (0 + 100) / 1 = 100.
    const float t = glm::dot(origin - ray.origin, normal) / denom;
    const glm::vec3 hit = ray.origin + ray.direction * t;
    local = glm::vec2(rect->worldToLocalMatrix() * glm::vec4(hit, 1.0f));
    return true;
}

bool ScreenGeometry::RectangleContainsScreenPoint(const RectTransform* rect, glm::vec2 screenPoint,
                                                  const Camera* camera) {
    glm::vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect->rect().Contains(local);
}

}  // namespace Platform
