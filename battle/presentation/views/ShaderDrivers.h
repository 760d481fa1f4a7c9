#pragma once
// Per-object shader drivers:
//  - ReflectImage / ReflectUIImage: a reflection offset ("_UVOffset") that follows the object's
//    rotation, over half the sprite's size ("_HalfSpriteSize"); the sprite version goes through a
//    property block, the canvas version through its own copy of the image's material (canvas
//    images take no property blocks);
//  - HighLightShaderAlphaCtrl: "_Alpha" fades from StartAlpha to EndAlpha over timeLong at every
//    fixed step, after a delay, optionally looping (back and forth when IsComplete);
//  - DissolveEffectCtrl: "_DissolveFactor" climbs from 0 to 0.8 over `time` seconds, then stays.
// The timed two set their value on `dissolvemat` itself; the graphic on their object draws with
// that material when it has none of its own (templates write the material on the driver).
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace Platform {
class SpriteRenderer;
class Image;
}  // namespace Platform

namespace Battle::Presentation {

class ReflectImage : public Platform::Component {
  public:
    ReflectImage() = default;
    ReflectImage(const ReflectImage& other) : Component(other) {}
    const glm::vec4& halfSpriteSize() const { return __halfSpriteSize; }

  protected:
    void Start() override;
    void Update() override;

  private:
    Platform::SpriteRenderer* __spRender = nullptr;
    Platform::MaterialPropertyBlock __block;
    glm::vec4 __halfSpriteSize{0.0f};
};

class ReflectUIImage : public Platform::Component {
  public:
    ReflectUIImage() = default;
    ReflectUIImage(const ReflectUIImage& other) : Component(other), rotate(other.rotate) {}
    glm::vec3 rotate{0.0f};
    const std::shared_ptr<Platform::Material>& currentMaterial() const { return __currentMaterial; }

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    Platform::Image* __spRender = nullptr;
    std::shared_ptr<Platform::Material> __currentMaterial;
    glm::vec4 __halfSpriteSize{0.0f};
};

class HighLightShaderAlphaCtrl : public Platform::Component {
  public:
    HighLightShaderAlphaCtrl() = default;
    HighLightShaderAlphaCtrl(const HighLightShaderAlphaCtrl& other)
        : Component(other),
          timeLong(other.timeLong),
          delayTime(other.delayTime),
          StartAlpha(other.StartAlpha),
          EndAlpha(other.EndAlpha),
          dissolvemat(other.dissolvemat),
          loopPlay(other.loopPlay),
          IsComplete(other.IsComplete),
          CancleFirstDelay(other.CancleFirstDelay) {}

    float timeLong = 1.0f;
    float delayTime = 0.0f;
    float timeCount = 0.0f;
    float delayCount = 0.0f;
    float StartAlpha = 1.0f;
    float EndAlpha = 0.0f;
    std::shared_ptr<Platform::Material> dissolvemat;  // set directly, shared by its users
    bool loopPlay = false;
    bool IsComplete = false;
    bool CancleFirstDelay = false;
    float dissolveSpeed = 0.0f;
    float nowDissolveValue = 0.0f;

    // One fixed step of `dt` seconds (what FixedUpdate does with the fixed step time).
    void Step(float dt);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

  private:
    void SetAlpha(float value);
};

class DissolveEffectCtrl : public Platform::Component {
  public:
    static constexpr float kMaxFactor = 0.8f;
    DissolveEffectCtrl() = default;
    DissolveEffectCtrl(const DissolveEffectCtrl& other)
        : Component(other), time(other.time), dissolvemat(other.dissolvemat) {}

    float time = 1.0f;
    float timeCount = 0.0f;
    std::shared_ptr<Platform::Material> dissolvemat;
    float dissolveSpeed = 0.0f;
    float nowDissolveValue = 0.0f;

  protected:
    void Awake() override;
    void OnEnable() override { Reset(); }
    void OnDisable() override { Reset(); }
    void Update() override;

  private:
    void Reset();
};

}  // namespace Battle::Presentation
