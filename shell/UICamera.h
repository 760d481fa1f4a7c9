#pragma once
// The root's interface camera (GameRoot::uiCamera): tagged "UICamera", it draws only the UI layer,
// after the scene's cameras and without clearing what they drew. Canvases in camera mode are
// placed in front of it, so their rect transforms project to screen pixels through it.
namespace Platform {
class Camera;
class Transform;
}  // namespace Platform

namespace Game {

// A new interface camera under `parent` (none: a root object).
[[nodiscard]] Platform::Camera* CreateUICamera(Platform::Transform* parent);

}  // namespace Game
