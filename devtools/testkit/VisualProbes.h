#pragma once
// Probes of single visual parts that scenes place by hand: the hand arc and sprite facts (`Test`),
// the spring scale pulse (`DragTest`), a mesh's vertex colours (`TestPhysical`), the sprite number
// display (`TestTrack`) and a camera rendered once into a texture (`TestRT`).
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"
#include "platform/routine/Routine.h"

namespace Platform {
class BoxCollider;
class Camera;
class GameObject;
class RawImage;
class RenderTexture;
class Sprite;
}  // namespace Platform

namespace Battle::Presentation {
class ArcSquareArea;
class CardDoTweenEx;
class ScoreScaleAnimation;
class SpriteNumber;
}  // namespace Battle::Presentation

namespace DevTools {

class Test : public Platform::Component {
  public:
    std::shared_ptr<Platform::Sprite> mainTexture;
    Platform::Ref<Platform::GameObject> prefab;
    Platform::Ref<Battle::Presentation::ArcSquareArea> area;
    Platform::Ref<Battle::Presentation::CardDoTweenEx> doTween;
    Platform::Ref<Platform::GameObject> instance;
    // The war-zone picture `LoadWarZonePicture` loads.
    static constexpr const char* kWarZonePicture = "Art/Battle/board.png";

    // A copy of the template into the hand arc's first slot.
    void OnTestClick();
    // The sprite's rectangle, texture rectangle, offset and texture coordinates, at error level.
    void LogSpriteRects() const;
    // Loads the war-zone picture and waits for it; `loaded()` tells whether it came.
    Platform::Routine LoadWarZonePicture();
    // "1 " and the frame number, from a nested routine and again after it.
    Platform::Routine LogFrames();
    void OnTestEmpty() {}
    [[nodiscard]] bool loaded() const { return loaded_; }

  private:
    bool loaded_ = false;
};

class DragTest : public Platform::Component {
  public:
    DragTest();
    ~DragTest() override;
    float stiffness = 500.0f;
    float damping = 20.0f;
    float minScale = 0.8f;
    float maxScale = 1.2f;

    // Scale back to one and a new pulse with the fields above.
    void OnTest();
    [[nodiscard]] bool pulsing() const;

  protected:
    void Update() override;

  private:
    std::unique_ptr<Battle::Presentation::ScoreScaleAnimation> pulse_;
};

// The mesh is the object's vertex colour list (the platform's planes carry no per-vertex colour).
class TestPhysical : public Platform::Component {
  public:
    std::vector<Platform::Color> vertexColors;

  protected:
    void Start() override;
};

class TestTrack : public Platform::Component {
  public:
    static constexpr int kShownNumber = 231242;
    Platform::Ref<Battle::Presentation::SpriteNumber> spNum;

  protected:
    void Start() override;

  private:
    Platform::Routine ShowNextFrame();
};

class TestRT : public Platform::Component {
  public:
    Platform::Ref<Platform::GameObject> gameObj;  // its box collider gives the extent
    Platform::Ref<Platform::RawImage> uiShow;
    static constexpr float kFieldOfView = 30.0f;
    static constexpr float kPixelsPerUnit = 100.0f;

    // The texture size and the camera's distance behind the origin for a collider size.
    [[nodiscard]] static glm::ivec2 TextureSize(glm::vec3 colliderSize);
    [[nodiscard]] static float CameraDistance(glm::vec3 colliderSize);
    [[nodiscard]] const std::shared_ptr<Platform::RenderTexture>& texture() const {
        return texture_;
    }

  protected:
    void Start() override;
    // The temporary texture goes back to its pool with the probe.
    void OnDestroy() override;

  private:
    std::shared_ptr<Platform::RenderTexture> texture_;
};

}  // namespace DevTools
