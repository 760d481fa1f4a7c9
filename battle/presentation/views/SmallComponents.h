#pragma once
// Small components of object templates, each doing one thing when its object is created,
// enabled or updated: attach a panel under the right canvas or camera, play a click sound, hide
// an effect after a time, re-show an object after a delay, spin an effect, switch a result
// animation. A few only carry data for the editor.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Platform {
class AudioSource;
class SkeletonAnimation;
struct TrackEntry;
}  // namespace Platform

namespace Battle::Presentation {

// A stretched child of the popup window manager's object, each time enabled.
class AutoAttachPopup : public Platform::Component {
  public:
    AutoAttachPopup() = default;
    AutoAttachPopup(const AutoAttachPopup& other) : Component(other) {}

  protected:
    void OnEnable() override;
};

// A stretched child of the root's dynamic canvas, each time enabled.
class DynamicCanvasAutoAttach : public Platform::Component {
  public:
    DynamicCanvasAutoAttach() = default;
    DynamicCanvasAutoAttach(const DynamicCanvasAutoAttach& other) : Component(other) {}

  protected:
    void OnEnable() override;
};

// A child of the root's static canvas (destroyed with the next scene unload), on its first frame.
class StaticCanvasAutoAttach : public Platform::Component {
  public:
    StaticCanvasAutoAttach() = default;
    StaticCanvasAutoAttach(const StaticCanvasAutoAttach& other) : Component(other) {}

  protected:
    void Start() override;
};

// A child of the root's interface camera at its origin, each time enabled.
class UICameraAttached : public Platform::Component {
  public:
    UICameraAttached() = default;
    UICameraAttached(const UICameraAttached& other) : Component(other) {}

  protected:
    void OnEnable() override;
};

// The canvas the tutorial moves highlighted objects under.
class GuideUICanvas : public Platform::Component {
  public:
    GuideUICanvas() = default;
    GuideUICanvas(const GuideUICanvas& other) : Component(other) {}
    ~GuideUICanvas() override;
    static inline GuideUICanvas* s_instance = nullptr;

  protected:
    void Awake() override { s_instance = this; }
};

class ButtonPlaySound : public Platform::Component {
  public:
    ButtonPlaySound() = default;
    ButtonPlaySound(const ButtonPlaySound& other) : Component(other), clip(other.clip) {}
    Platform::Ref<Platform::AudioSource> clip;

  protected:
    void Start() override;
};

// Plays on every change, on or off.
class TogglePlaySound : public Platform::Component {
  public:
    TogglePlaySound() = default;
    TogglePlaySound(const TogglePlaySound& other) : Component(other), clip(other.clip) {}
    Platform::Ref<Platform::AudioSource> clip;

  protected:
    void Start() override;
};

// Deactivates its object once `hideTime` seconds of frame time have passed since it was enabled.
class AutoHideEffect : public Platform::Component {
  public:
    static constexpr float HIDE_TIME = 1.0f;
    AutoHideEffect() = default;
    AutoHideEffect(const AutoHideEffect& other) : Component(other), hideTime(other.hideTime) {}
    float hideTime = HIDE_TIME;
    float currentTime() const { return __currentTime; }

  protected:
    void OnEnable() override { __currentTime = 0.0f; }
    void LateUpdate() override;

  private:
    float __currentTime = 0.0f;
};

// Hides its object and descendants on the first frame and shows them again `delayTime` later.
class Delay : public Platform::Component {
  public:
    Delay() = default;
    Delay(const Delay& other) : Component(other), delayTime(other.delayTime) {}
    float delayTime = 1.0f;
    void DelayFunc();

  protected:
    void Start() override;
};

// Spins about its own axes in degrees per second.
class Eff_Rotation : public Platform::Component {
  public:
    Eff_Rotation() = default;
    Eff_Rotation(const Eff_Rotation& other)
        : Component(other),
          RotationSpeedX(other.RotationSpeedX),
          RotationSpeedY(other.RotationSpeedY),
          RotationSpeedZ(other.RotationSpeedZ) {}
    float RotationSpeedX = 90.0f;
    float RotationSpeedY = 0.0f;
    float RotationSpeedZ = 0.0f;

  protected:
    void Update() override;
};

// Spins about its own axes in degrees per frame, whatever the frame time.
class FX_Rotate : public Platform::Component {
  public:
    FX_Rotate() = default;
    FX_Rotate(const FX_Rotate& other) : Component(other), m_Angles(other.m_Angles) {}
    glm::vec3 m_Angles{0.0f};

  protected:
    void Update() override;
};

// The result animation: 0 or 2 plays "Defeat", 1 "Vectory", on track 0 without looping.
class SpineControl : public Platform::Component {
  public:
    SpineControl() = default;
    SpineControl(const SpineControl& other)
        : Component(other),
          mSkeletonAnimation(other.mSkeletonAnimation),
          mSpineAnimation(other.mSpineAnimation) {}

    Platform::Ref<Platform::SkeletonAnimation> mSkeletonAnimation;

    int SpineAnimation() const { return mSpineAnimation; }
    void SetSpineAnimation(int value);
    // Plays the animation on track 0 and shows the child named for it (its picture), hiding the
    // other children.
    void SwitchSpineAnimation(const std::string& animationName);
    // Unsubscribes itself from the completion event and freezes the pose.
    void ResetSpineAnimation(Platform::TrackEntry& trackEntry);
    // Subscribes ResetSpineAnimation to the completion event (nothing in the game does).
    void SubscribeReset();

  protected:
    void Start() override;

  private:
    int mSpineAnimation = 0;
    std::uint64_t resetToken_ = 0;
};

// Markers and editor data: no behaviour.
class AutoTextDisable : public Platform::Component {
  public:
    AutoTextDisable() = default;
    AutoTextDisable(const AutoTextDisable& other) : Component(other) {}
};

class AutoTextEditData : public Platform::Component {
  public:
    AutoTextEditData() = default;
    AutoTextEditData(const AutoTextEditData& other)
        : Component(other), currentGenerateIndex(other.currentGenerateIndex) {}
    int currentGenerateIndex = 0;
};

class QuillEffectInfo : public Platform::Component {
  public:
    QuillEffectInfo() = default;
    QuillEffectInfo(const QuillEffectInfo& other)
        : Component(other), sourceLocal(other.sourceLocal) {}
    glm::vec3 sourceLocal{0.0f};
};

// Marks an integer setting as a sorting-layer identifier for the inspector.
struct SortingLayerRenderAttribute {};

}  // namespace Battle::Presentation
