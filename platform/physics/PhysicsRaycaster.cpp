/*
 * Turns a pointer position into a ray from the camera on the same object and appends the colliders
 * it hits to the event results, nearest first.
 */
#include "platform/physics/PhysicsRaycaster.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace Platform {

Camera* PhysicsRaycaster::eventCamera() const {
    return GetComponent<Camera>();
}

float PhysicsRaycaster::eventCameraDepth() const {
    const Camera* cam = eventCamera();
    return cam ? cam->depth() : 0.0f;
}

void PhysicsRaycaster::Raycast(const PointerEventData& eventData,
                               std::vector<RaycastResult>& results) {
    Camera* cam = eventCamera();
    if (!cam || !cam->isActiveAndEnabled()) return;
    const Rect pixels = cam->pixelRect();
    const glm::vec2 p = eventData.position;
    if (p.x < pixels.xMin() || p.x > pixels.xMax() || p.y < pixels.yMin() || p.y > pixels.yMax())
        return;
    const Ray ray = cam->ScreenPointToRay(p);
    // A negative maxRayDistance means no explicit limit, so the far clip distance is used.
    const float reach = maxRayDistance >= 0 ? maxRayDistance : cam->farClipPlane();
    // Reused between calls to save allocations; RaycastAll clears it first.
    static thread_local std::vector<RaycastHit> hits;
    // A layer must be both drawn by the camera and in the event mask.
    Physics::RaycastAll(ray, hits, reach, std::uint32_t(cam->cullingMask()) & eventMask_);
    int index = 0;
    for (const RaycastHit& h : hits) {
        RaycastResult r;
        r.gameObject = h.collider->gameObject();
        r.module = this;
        r.distance = h.distance;
        r.worldPosition = h.point;
        // RaycastHit carries no surface normal, so this one simply faces back along the ray.
        r.worldNormal = -ray.direction;
        r.screenPosition = p;
        r.index = index++;
        results.push_back(r);
    }
}

}  // namespace Platform
