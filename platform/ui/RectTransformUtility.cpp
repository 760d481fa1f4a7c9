/*
 * Relates screen points to rects by cutting a ray with the rect's plane. The local-point query
 * builds on the world-point one and the containment test on the local-point one, so a missed plane
 * fails all three. Without a camera the ray starts at the screen point itself and runs along +z.
 */
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/core/RectTransform.h"
#include "platform/render/Camera.h"

namespace Platform::RectTransformUtility {

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                        const Camera* camera, glm::vec3& worldPoint) {
    Ray ray;
    if (camera) {
        ray = camera->ScreenPointToRay(screenPoint);
    } else {
        ray.origin = glm::vec3(screenPoint, 0.0f);
        ray.direction = glm::vec3(0.0f, 0.0f, 1.0f);
    }
    const glm::vec3 normal = rect.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const float denom = glm::dot(ray.direction, normal);
    // A ray parallel to the plane has no single cut, and dividing by a denom this small would blow
    // t up.
    if (std::abs(denom) < 1e-8f) return false;
    const float t = glm::dot(rect.position() - ray.origin, normal) / denom;
    // Without a camera a negative t is kept: a rect at negative z still lies under the screen
    // point.
    if (camera && t < 0.0f) return false;
    worldPoint = ray.GetPoint(t);
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                        const Camera* camera, glm::vec2& localPoint) {
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    localPoint = glm::vec2(rect.InverseTransformPoint(world));
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint,
                                  const Camera* camera) {
    glm::vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.rect().Contains(local);
}

glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world) {
    return camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(world);
}

}  // namespace Platform::RectTransformUtility
