#pragma once
// What the kit reads of the client's root object: the design size of the root canvas and the
// interface camera. The shell's spine installs its provider; until then the defaults hold
// (1080 x 1920, no camera: an overlay canvas).
#include <memory>

#include <glm/glm.hpp>

namespace Platform {
class Camera;
}

namespace Framework::UI {

class IUIRootInfo {
  public:
    virtual ~IUIRootInfo() = default;
    // The root canvas's design size in pixels (width, height).
    virtual glm::vec2 canvasSize() const = 0;
    virtual Platform::Camera* uiCamera() const = 0;
};

class UIRootSeam {
  public:
    // Null restores the defaults.
    static void SetProvider(std::shared_ptr<IUIRootInfo> provider);
    static glm::vec2 canvasSize();
    static Platform::Camera* uiCamera();
};

}  // namespace Framework::UI
