/*
 * Keeps one shared provider in a function-local static and asks it anew on each call, so a
 * provider installed later takes effect at the next read.
 */
#include "shell/ui/kit/UIRootSeam.h"

namespace Framework::UI {
namespace {
std::shared_ptr<IUIRootInfo>& Provider() {
    static std::shared_ptr<IUIRootInfo> provider;
    return provider;
}
}  // namespace

void UIRootSeam::SetProvider(std::shared_ptr<IUIRootInfo> provider) {
    Provider() = std::move(provider);
}

glm::vec2 UIRootSeam::canvasSize() {
    if (const auto& p = Provider()) return p->canvasSize();
    return {1080.0f, 1920.0f};
}

Platform::Camera* UIRootSeam::uiCamera() {
    if (const auto& p = Provider()) return p->uiCamera();
    return nullptr;
}

}  // namespace Framework::UI
