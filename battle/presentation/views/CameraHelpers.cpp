/*
 * CopyFromCamera does its work in its first Update and not again, while Billboard acts on each
 * enable and SinLineRender once in Awake.
 */
#include "battle/presentation/views/CameraHelpers.h"

#include "battle/presentation/views/Movers.h"
#include "containers/GLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render2d/LineRenderer.h"

namespace Battle::Presentation {

void CopyFromCamera::Update() {
    if (isApply_) return;
    // Set before the cameras are looked up, so the one attempt is used up even when a camera is
    // missing.
    isApply_ = true;
    Platform::Camera* source = sourceCamera ? sourceCamera.get() : Platform::Camera::main();
    Platform::Camera* own = GetComponent<Platform::Camera>();
    if (!source || !own) return;
    own->SetOrthographic(source->orthographic());
    if (auto* settings = source->GetComponent<SceneCameraSettings>())
        own->SetFieldOfView(settings->fov);
    else
        Qk::GLog::LogWarning("camera copy: the source camera has no camera settings");
    Platform::Transform* t = transform();
    // Clearing the local pose puts this camera on the source only when it is the source's direct
    // child.
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalRotation(glm::quat(1, 0, 0, 0));
    t->SetLocalScale({1, 1, 1});
}

// Later turns of the main camera are not followed until the next enable.
void Billboard::OnEnable() {
    if (Platform::Camera* main = Platform::Camera::main())
        transform()->SetRotation(main->transform()->rotation());
}

void SinLineRender::Awake() {
    if (auto* line = GetComponent<Platform::LineRenderer>()) line->SetPositionCount(positionCount);
}

}  // namespace Battle::Presentation
