#pragma once
// Positions between the battle scene and the interface as the guide places its bubbles and its
// hand: the scene through the main camera to the screen, the screen through the interface camera
// back into the interface's world at a chosen depth. Without an interface camera the interface is
// an overlay whose world coordinates are screen pixels.
#include <glm/glm.hpp>

namespace Platform {
class Camera;
class Transform;
}  // namespace Platform

namespace Tutorial {

// The camera that renders the interface: the root's, else the one tagged as the interface
// camera; null when there is none.
[[nodiscard]] Platform::Camera* GuideUICamera();
// The camera through which `node` is seen: the interface camera, except for a node on an overlay
// canvas, which stands in screen pixels (null then). Without a node, the interface camera.
[[nodiscard]] Platform::Camera* GuideCameraFor(const Platform::Transform* node);
// The depth of an interface object as its camera sees it.
[[nodiscard]] float InterfaceDepthOf(const Platform::Transform& node);
// The interface world point of a screen point at `depth`, in the space of `node` (see
// GuideCameraFor).
[[nodiscard]] glm::vec3 ScreenToInterfaceWorld(const glm::vec2& screen, float depth,
                                               const Platform::Transform* node = nullptr);
// The screen point of an interface world point in the space of `node` (what a pointer must
// touch to be there).
[[nodiscard]] glm::vec2 InterfaceWorldToScreen(const glm::vec3& world,
                                               const Platform::Transform* node = nullptr);
// A scene point seen by the main camera, on the screen (the point itself without a main camera).
[[nodiscard]] glm::vec2 SceneToScreen(const glm::vec3& world);

}  // namespace Tutorial
