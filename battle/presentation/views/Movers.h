#pragma once
// Batch movers of playback and the camera rig:
//  - LerpPositionHelper: moves queued objects in a straight line to their targets with one of
//    three easing laws, optionally straightening their rotation;
//  - ParabolaMoveHelper: moves queued objects along an arc bowing toward the camera;
//  - SceneCameraSettings: places the main camera and widens the field of view of it and of the
//    attached cameras on screens narrower than the design canvas.
// A mover is spent once its routine ends (its node list goes back to the pool).
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace Platform {
class Camera;
class Transform;
}  // namespace Platform

namespace Battle::Presentation {

class LerpPositionHelper {
  public:
    static constexpr float LERP_PROGRESS = 0.25f;
    static constexpr float MIN_DISTANCE = 0.01f;
    enum class LerpType { LINE_LERP = 0, POW_LERP = 1, PROGRESS_LERP = 2 };
    struct Node {
        Platform::Ref<Platform::Transform> node;
        glm::vec3 sourcePosition{0.0f};
        glm::quat sourceRotate{1, 0, 0, 0};
        glm::vec3 position{0.0f};
        LerpType lerpType = LerpType::LINE_LERP;
        float paramater = 1.0f;
        bool isLerpRotate = false;
    };

    static LerpPositionHelper Create();
    void Push(Platform::Transform* node, glm::vec3 targetPosition, LerpType lerpType,
              float paramater, bool isLerpRotate);
    Platform::Routine Play(float seconds);
    size_t count() const { return nodes_ ? nodes_->size() : 0; }

  private:
    std::shared_ptr<std::vector<Node>> nodes_;
};

class ParabolaMoveHelper {
  public:
    static constexpr float HEIGHT_A_SPEED = 60.0f;
    static constexpr float LINE_POWER_PARA = 3.0f;
    struct Node {
        Platform::Ref<Platform::Transform> node;
        glm::vec3 sourcePosition{0.0f};
        glm::vec3 position{0.0f};
    };

    static ParabolaMoveHelper Create();
    void PushNode(Platform::Transform* node, glm::vec3 targetPosition);
    Platform::Routine Play(float seconds);

  private:
    std::shared_ptr<std::vector<Node>> nodes_;
};

class SceneCameraSettings : public Platform::Component {
  public:
    SceneCameraSettings() = default;
    SceneCameraSettings(const SceneCameraSettings& other)
        : Component(other),
          fov(other.fov),
          cameraDistance(other.cameraDistance),
          xRotate(other.xRotate) {}

    float fov = 60.0f;
    float cameraDistance = 100.0f;
    float xRotate = 10.0f;
    std::vector<Platform::Ref<Platform::Camera>> attachedCameraList;

    void SetCameraSettings();
    void SetEmptyRotate();
    void ForceUpdateAttached();
    void Refresh();
    // The field of view for camera `c` (design canvas from the game root, 1080 x 1920 without).
    [[nodiscard]] float FieldOfViewFor(const Platform::Camera& c) const;
    static void SetDesignCanvas(float width, float height);

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    void Place(Platform::Camera& c) const;
    Platform::Ref<Platform::Camera> mainCamera_;
    float lastAspect_ = -1.0f;
};

}  // namespace Battle::Presentation
