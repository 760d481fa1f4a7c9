#pragma once
// Screen points against rect transforms. Without a camera (an overlay canvas) world units are
// screen pixels and the point lies on the plane z = 0; with one, the camera's ray through the
// point meets the rect's plane (the camera's ray is given by the renderer's camera type through
// SetCameraRaySource, so that the event code needs no rendering header).
#include <functional>

#include <glm/glm.hpp>

#include "platform/core/RectTransform.h"

namespace Platform {

class Camera;

struct ScreenRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class ScreenGeometry {
  public:
    using RaySource = std::function<ScreenRay(const Camera&, glm::vec2 screenPoint)>;
    static void SetCameraRaySource(RaySource source);

    // The point in the rect's local space; false when the camera's ray misses its plane.
    [[nodiscard]] static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                                 glm::vec2 screenPoint,
                                                                 const Camera* camera,
                                                                 glm::vec2& local);
    [[nodiscard]] static bool RectangleContainsScreenPoint(const RectTransform* rect,
                                                           glm::vec2 screenPoint,
                                                           const Camera* camera);
};

}  // namespace Platform
