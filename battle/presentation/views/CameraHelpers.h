#pragma once
// Small camera-facing components of the battle scene:
//  - CopyFromCamera: a child camera takes its source camera's projection once (the source's
//    design field of view, not the widened one) and sits exactly on it;
//  - Billboard: an object turned to the main camera's rotation each time it is enabled;
//  - SinLineRender: prepares its line renderer's point count.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Platform {
class Camera;
class LineRenderer;
}  // namespace Platform

namespace Battle::Presentation {

class CopyFromCamera : public Platform::Component {
  public:
    CopyFromCamera() = default;
    CopyFromCamera(const CopyFromCamera& other)
        : Component(other), sourceCamera(other.sourceCamera) {}
    Platform::Ref<Platform::Camera> sourceCamera;
    bool applied() const { return isApply_; }

  protected:
    void Update() override;

  private:
    bool isApply_ = false;
};

class Billboard : public Platform::Component {
  public:
    Billboard() = default;
    Billboard(const Billboard& other) : Component(other) {}

  protected:
    void OnEnable() override;
};

class SinLineRender : public Platform::Component {
  public:
    SinLineRender() = default;
    SinLineRender(const SinLineRender& other)
        : Component(other), positionCount(other.positionCount) {}
    int positionCount = 2;
    // Part of the interface; draws nothing yet (no caller asks for a line).
    void ApplyInfo(glm::vec3 start, glm::vec3 end) {}

  protected:
    void Awake() override;
};

}  // namespace Battle::Presentation
