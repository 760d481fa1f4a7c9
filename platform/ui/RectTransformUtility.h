#pragma once
// Screen points and rect transforms. `camera` null means screen space (overlay canvases: world
// units are screen pixels); with a camera, the screen point's ray is cut with the rect's plane.
#include <glm/glm.hpp>

namespace Platform {

class Camera;
class RectTransform;

namespace RectTransformUtility {

// False when the ray misses the rect's plane (parallel, or behind the camera).
[[nodiscard]] bool ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                      glm::vec2 screenPoint, const Camera* camera,
                                                      glm::vec2& localPoint);
[[nodiscard]] bool ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                      glm::vec2 screenPoint, const Camera* camera,
                                                      glm::vec3& worldPoint);
// Inside rect() (minimum edges included, maximum excluded).
[[nodiscard]] bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint,
                                                const Camera* camera);
[[nodiscard]] glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world);

}  // namespace RectTransformUtility
}  // namespace Platform
