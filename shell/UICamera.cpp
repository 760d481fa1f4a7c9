/*
 * Builds the object and orthographic camera that lay the interface over the scene.
 */
#include "shell/UICamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/NamedLayers.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraTags.h"

namespace Game {

Platform::Camera* CreateUICamera(Platform::Transform* parent) {
    Platform::GameObject* object = Platform::GameObject::Create("UICamera");
    object->SetTag(std::string(Platform::kUICameraTag));
    object->SetLayer(Platform::NamedLayers::kUI);
    if (parent) object->transform()->SetParent(parent, false);
    auto* camera = object->AddComponent<Platform::Camera>();
    camera->SetOrthographic(true);
    camera->SetDepth(100.0f);
    // Clearing depth alone keeps the colours already drawn, yet scene geometry cannot hide the
    // interface.
    camera->SetClearFlags(Platform::CameraClearFlags::Depth);
    // The mask takes one bit per layer, so the layer index is shifted: index 3 would give 8.
    camera->SetCullingMask(1 << Platform::NamedLayers::kUI);
    return camera;
}

}  // namespace Game
