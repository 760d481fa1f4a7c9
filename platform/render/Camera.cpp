/*
 * Cameras enter a shared list when enabled and leave it when disabled, and the tag and depth
 * queries read that list. The rest converts points between world, viewport and screen space.
 * Viewport space is the hub: world points go through the camera matrix and the projection into it,
 * and the pixel rect maps it to the screen, so the screen conversions and the rays are chains of
 * these steps. Matrices and rects are computed afresh on each call from the transform, the
 * settings and the target size.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"

namespace Platform {

namespace {
// Holds plain pointers in enabling order and owns none of them, so a camera has to be taken out by
// OnDisable before it goes away.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

void Camera::OnEnable() {
    auto& list = Enabled();
    // The search keeps a camera from being listed twice, which would make allCameras() return it
    // twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

Camera* Camera::main() {
    // Walks in enabling order and ignores depth, unlike FindCameraWithTag, so the two can pick
    // different cameras when several share the tag.
    for (Camera* c : Enabled())
        if (c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    // Sorting a copy leaves the enabling order intact for main() and for breaking later ties.
    std::vector<Camera*> out = Enabled();
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth_ < b->depth_; });
    return out;
}

void Camera::SetFieldOfView(float degrees) {
    // At 0 or 180 degrees the half-angle tangent used below would be zero or unbounded; a request
    // for 200 is stored as 179.
    fieldOfView_ = std::clamp(degrees, 0.01f, 179.0f);
}

glm::vec2 Camera::targetSize() const {
    if (targetTexture_)
        return {static_cast<float>(targetTexture_->width()),
                static_cast<float>(targetTexture_->height())};
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect Camera::pixelRect() const {
    const glm::vec2 size = targetSize();
    // The edges are clamped, not the size, so a rect that sticks out is cut: x 0.75 with width 0.5
    // keeps 0.75..1, which is 270 pixels from 810 on a target 1080 wide. A rect wholly outside
    // ends up with zero size.
    const float x0 = std::clamp(rect_.xMin(), 0.0f, 1.0f),
                x1 = std::clamp(rect_.xMax(), 0.0f, 1.0f);
    const float y0 = std::clamp(rect_.yMin(), 0.0f, 1.0f),
                y1 = std::clamp(rect_.yMax(), 0.0f, 1.0f);
    return Rect{x0 * size.x, y0 * size.y, (x1 - x0) * size.x, (y1 - y0) * size.y};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // The fallback of 1 keeps an empty rect from putting a zero into the divisions by the view's
    // width.
    return r.width > 0.0f && r.height > 0.0f ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    // Only position and rotation enter the pose, and without a transform the camera sits at the
    // world origin.
    const glm::mat4 pose =
        t ? glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation())
          : glm::mat4(1.0f);
    // Camera space looks down -z; the object looks down +z.
    return pose * glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
}

glm::mat4 Camera::worldToCameraMatrix() const {
    return glm::inverse(cameraToWorldMatrix());
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic_) {
        // The height is fixed and the width follows the aspect: size 5 at aspect 2 shows 10 units
        // to each side.
        const float h = orthographicSize_, w = h * aspect();
        return glm::ortho(-w, w, -h, h, near_, far_);
    }
    return glm::perspective(glm::radians(fieldOfView_), aspect(), near_, far_);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 cam = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    // Negated because camera space looks down -z: points in front get a positive distance, points
    // behind a negative one.
    const float distance = -cam.z;
    glm::vec2 ndc;
    if (orthographic_) {
        const float h = orthographicSize_, w = h * aspect();
        ndc = {cam.x / w, cam.y / h};
    } else {
        const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
        const float d = distance != 0.0f ? distance : 1e-20f;
        // With a 90 degree field of view the tangent is 1, so at aspect 2 a point 2 to the right
        // and 4 ahead gives 2 / (4 * 2) = 0.25, which is viewport x 0.625.
        ndc = {cam.x / (d * tanHalf * aspect()), cam.y / (d * tanHalf)};
    }
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, distance};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f};
    const float d = viewport.z;
    glm::vec3 cam;
    if (orthographic_) {
        const float h = orthographicSize_, w = h * aspect();
        cam = {ndc.x * w, ndc.y * h, -d};
    } else {
        const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
        // Exact reverse of WorldToViewportPoint. At distance 0 every viewport point collapses onto
        // the camera's position, so z must be non-zero to tell them apart.
        cam = {ndc.x * d * tanHalf * aspect(), ndc.y * d * tanHalf, -d};
    }
    return glm::vec3(cameraToWorldMatrix() * glm::vec4(cam, 1.0f));
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    const Rect r = pixelRect();
    return {r.width != 0.0f ? (s.x - r.x) / r.width : 0.0f,
            r.height != 0.0f ? (s.y - r.y) / r.height : 0.0f, s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 a = ViewportToWorldPoint({viewport, near_});
    // Subtracting two points at different distances gives the direction for both projections:
    // fanning out in perspective, parallel in orthographic. The maximum keeps the second point
    // beyond the first even if far is not above near.
    const glm::vec3 b = ViewportToWorldPoint({viewport, std::max(far_, near_ + 1.0f)});
    Ray r;
    r.origin = a;
    const glm::vec3 d = b - a;
    r.direction = glm::length(d) > 0.0f ? glm::normalize(d) : glm::vec3(0.0f, 0.0f, 1.0f);
    return r;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint({screen, 0.0f})));
}

}  // namespace Platform
