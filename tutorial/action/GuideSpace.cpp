/*
 * Converts points between scene, screen and interface. The interface conversions first ask which
 * camera sees the given node, and a null camera means that world coordinates are already screen
 * pixels, so the point passes through unchanged. A point sent to the screen and back must use the
 * same node, or the two directions may go through different cameras.
 */
#include "tutorial/action/GuideSpace.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraTags.h"
#include "platform/ui/Canvas.h"
#include "shell/GameRoot.h"

namespace Tutorial {

Platform::Camera* GuideUICamera() {
    // A root whose component isn't a camera falls through to the tag search, just like a missing
    // root.
    if (const Game::GameRoot* root = Game::GameRoot::s_instance(); root && root->uiCamera)
        if (auto* camera = dynamic_cast<Platform::Camera*>(root->uiCamera.get())) return camera;
    return Platform::FindCameraWithTag(Platform::kUICameraTag);
}

Platform::Camera* GuideCameraFor(const Platform::Transform* node) {
    if (node) {
        const auto* canvas = node->gameObject()->GetComponentInParent<Platform::Canvas>();
        // The root canvas decides, since a node may sit in a canvas nested inside an overlay.
        if (canvas &&
            canvas->rootCanvas()->renderMode() == Platform::RenderMode::ScreenSpaceOverlay)
            return nullptr;
    }
    return GuideUICamera();
}

float InterfaceDepthOf(const Platform::Transform& node) {
    const Platform::Camera* ui = GuideCameraFor(&node);
    return ui ? ui->WorldToScreenPoint(node.position()).z : node.position().z;
}

glm::vec3 ScreenToInterfaceWorld(const glm::vec2& screen, float depth,
                                 const Platform::Transform* node) {
    const Platform::Camera* ui = GuideCameraFor(node);
    // The depth travels as z, in the measure InterfaceDepthOf returns: distance from the camera,
    // or plain world z on an overlay.
    const glm::vec3 point(screen, depth);
    return ui ? ui->ScreenToWorldPoint(point) : point;
}

glm::vec2 InterfaceWorldToScreen(const glm::vec3& world, const Platform::Transform* node) {
    const Platform::Camera* ui = GuideCameraFor(node);
    return ui ? glm::vec2(ui->WorldToScreenPoint(world)) : glm::vec2(world);
}

glm::vec2 SceneToScreen(const glm::vec3& world) {
    const Platform::Camera* main = Platform::Camera::main();
    return main ? glm::vec2(main->WorldToScreenPoint(world)) : glm::vec2(world);
}

}  // namespace Tutorial
