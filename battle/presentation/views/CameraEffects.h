#pragma once
// Camera image effects of the battle and lobby scenes, and the blurred background behind popups:
//  - Blur and VirtualEffectScr: a down-sample pass then iterations of a two-direction blur, steered
//    by the shader value "_DownSampleValue" (the spread); they differ in how the spread grows and
//    in when they fall back to a plain copy;
//  - CameraGrayEffectScr: one grey pass;
//  - BackgroundBlurManager: turns the blur of the main and the interface cameras on exactly while
//    at least one panel is attached under `topAttach`; UIBackgroundBlur, on a panel, attaches it.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Material.h"

namespace Platform {
class Camera;
class Transform;
}  // namespace Platform

namespace Battle::Presentation {

inline constexpr const char* kDownSampleValue = "_DownSampleValue";
// The blur shader of the shipped cameras, and the window layer blurred panels move to.
inline constexpr const char* kBackgroundBlurShader = "Hidden/BackgroundBlur";
inline constexpr const char* kBlurLayer = "BlurLayer";

class Blur : public Platform::ImageEffect {
  public:
    Blur() = default;
    Blur(const Blur& other)
        : ImageEffect(other),
          _downSample(other._downSample),
          _blurSpreadSize(other._blurSpreadSize),
          _blurIterations(other._blurIterations),
          _blurShader(other._blurShader) {}

    int _downSample = 2;
    float _blurSpreadSize = 3.0f;
    int _blurIterations = 1;
    std::string _blurShader;  // the shader's name; empty: none

    bool isInit() const { return _isInit; }
    // Null until first used (and after the component is disabled).
    const Platform::Material* BlurMat() const { return _blurMat.get(); }

    void OnRenderImage(const std::shared_ptr<Platform::RenderTexture>& source,
                       const std::shared_ptr<Platform::RenderTexture>& destination) override;

  protected:
    void Awake() override { _isInit = true; }
    void OnDisable() override { _blurMat.reset(); }

  private:
    bool _isInit = false;
    std::unique_ptr<Platform::Material> _blurMat;
};

class VirtualEffectScr : public Platform::ImageEffect {
  public:
    VirtualEffectScr() = default;
    VirtualEffectScr(const VirtualEffectScr& other)
        : ImageEffect(other),
          CurShader(other.CurShader),
          DownSampleNum(other.DownSampleNum),
          BlurSpreadSize(other.BlurSpreadSize),
          BlurIterations(other.BlurIterations) {}

    std::string CurShader;  // empty: none
    int DownSampleNum = 2;
    float BlurSpreadSize = 3.0f;
    int BlurIterations = 3;

    // Mirror properties: writing one also sets the setting it mirrors.
    void SetChangeValue(int v) { changeValue_ = DownSampleNum = v; }
    void SetChangeValue2(float v) { changeValue2_ = BlurSpreadSize = v; }
    void SetChangeValue3(int v) { changeValue3_ = BlurIterations = v; }
    const Platform::Material* CurMaterial() const { return curMaterial_.get(); }

    void OnRenderImage(const std::shared_ptr<Platform::RenderTexture>& source,
                       const std::shared_ptr<Platform::RenderTexture>& destination) override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override { curMaterial_.reset(); }

  private:
    float _blurSpreadSize = 0.0f;
    int changeValue_ = 0;
    float changeValue2_ = 0.0f;
    int changeValue3_ = 0;
    std::unique_ptr<Platform::Material> curMaterial_;
};

class CameraGrayEffectScr : public Platform::ImageEffect {
  public:
    CameraGrayEffectScr() = default;
    CameraGrayEffectScr(const CameraGrayEffectScr& other)
        : ImageEffect(other),
          ShaderName(other.ShaderName),
          graySize(other.graySize),
          grayGraphSize(other.grayGraphSize) {}

    std::string ShaderName = "Unlit/CameraGray";
    float graySize = 0.0f;
    float grayGraphSize = 0.0f;

    void OnRenderImage(const std::shared_ptr<Platform::RenderTexture>& source,
                       const std::shared_ptr<Platform::RenderTexture>& destination) override;

  protected:
    void Awake() override {
        _graySize = graySize;
        _grayGraphSize = grayGraphSize;
    }

  private:
    float _graySize = 0.0f;
    float _grayGraphSize = 0.0f;
    std::unique_ptr<Platform::Material> material_;
};

class BackgroundBlurManager : public Platform::Component {
  public:
    BackgroundBlurManager() = default;
    BackgroundBlurManager(const BackgroundBlurManager& other)
        : Component(other), topCamera(other.topCamera), topAttach(other.topAttach) {}
    ~BackgroundBlurManager() override;

    static inline BackgroundBlurManager* s_instance = nullptr;

    Platform::Ref<Platform::Camera> topCamera;
    Platform::Ref<Platform::Transform> topAttach;

    // The blur of the main camera and of the interface camera (filled on the first frame; an
    // entry is null when that camera carries no Blur).
    const std::vector<Platform::Ref<Blur>>& blurArray() const { return blurArray_; }

    // The root and its descendants to the layer "TopCamera".
    void SetBlur(Platform::GameObject* root);
    // The root becomes a stretched child of topAttach.
    void AttachBlurNode(Platform::GameObject* root);
    // The root and its descendants back to `layer`.
    void RevertBlur(Platform::GameObject* root, int layer);

  protected:
    void Awake() override { s_instance = this; }
    void Start() override;
    void LateUpdate() override;

  private:
    void GatherBlurs();

    std::vector<Platform::Ref<Blur>> blurArray_;
    Platform::Ref<Platform::Camera> gatheredMain_;  // the main camera blurArray was taken from
};

class UIBackgroundBlur : public Platform::Component {
  public:
    UIBackgroundBlur() = default;
    UIBackgroundBlur(const UIBackgroundBlur& other) : Component(other) {}
    int sourceLayer() const { return __sourceLayer; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    int __sourceLayer = 0;
};

}  // namespace Battle::Presentation
