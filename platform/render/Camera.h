#pragma once
// Cameras: a component on a (plain) scene object that looks along the object's forward axis (+z),
// up being the object's up axis. Perspective (vertical field of view in degrees) or orthographic
// (half the view's height in world units), near and far planes, a viewport rect in fractions of
// the screen (or of the target texture) and a depth: cameras draw in ascending depth.
//
// Point spaces:
//  - screen: pixels from the bottom-left corner of the screen (or target texture); z is the
//    distance in world units in front of the camera, along its forward axis;
//  - viewport: 0..1 across the camera's own rect; z as for screen;
//  - world: the scene's space.
// ScreenToWorldPoint(WorldToScreenPoint(p)) gives p back (to float precision) for both projections.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/render/Color.h"
#include "platform/render/Texture.h"

namespace Platform {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
  public:
    Camera() = default;
    Camera(const Camera& other) = default;

    // The enabled camera tagged "MainCamera" (first enabled), else null.
    static Camera* main();
    // Enabled cameras in ascending depth (ties in the order they were enabled).
    static std::vector<Camera*> allCameras();

    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool value) { orthographic_ = value; }
    float fieldOfView() const { return fieldOfView_; }
    // Degrees, clamped to 0.01..179.
    void SetFieldOfView(float degrees);
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float d) { near_ = d; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float d) { far_ = d; }
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    // Viewport in fractions of the target (0, 0, 1, 1 = all of it).
    const Rect& rect() const { return rect_; }
    void SetRect(const Rect& r) { rect_ = r; }
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& c) { backgroundColor_ = c; }
    // Null: the camera draws to the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { targetTexture_ = std::move(t); }

    // Size of the target (screen or texture) in pixels.
    glm::vec2 targetSize() const;
    // The viewport in pixels of the target.
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    // Width over height of the pixel rect (1 when empty).
    float aspect() const;

    // World to camera space (right-handed, looking down -z, as glm's projections expect).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 cameraToWorldMatrix() const;
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool orthographic_ = false;
    float fieldOfView_ = 60.0f;
    float orthographicSize_ = 5.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float depth_ = 0.0f;
    Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
    int cullingMask_ = -1;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 1.0f};
    std::shared_ptr<RenderTexture> targetTexture_;
};

}  // namespace Platform
