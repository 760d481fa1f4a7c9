/*
 * Each effect's OnRenderImage draws the camera's picture into the destination; the two blurs share
 * RunBlurPasses and differ in their spread and fallback. The background blur follows the child
 * count of topAttach: an enabled UIBackgroundBlur panel changes layer, hangs itself under
 * topAttach in LateUpdate, and the manager's LateUpdate switches the gathered Blur components to
 * match. Panels reach the manager through s_instance, so without one a panel keeps its layer and
 * parent. A panel's Awake has to store its layer before OnEnable changes it.
 */
#include "battle/presentation/views/CameraEffects.h"

#include <algorithm>

#include "battle/presentation/views/SmallComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/NamedLayers.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Transform.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraTags.h"
#include "shell/GameRoot.h"

namespace Battle::Presentation {

using Platform::FilterMode;
using Platform::Material;
using Platform::RenderTexture;
using Platform::TemporaryRenderTextures;
namespace Graphics = Platform::Graphics;

namespace {

// A down-sample shift past the texture's bits would be undefined; editor values beyond it are
// clamped (a 1-pixel texture is the smallest anyway).
int ClampShift(int d) {
    return std::clamp(d, 0, 16);
}

// The shared four-pass scheme: down-sample with pass 0, then per iteration pass 1 and pass 2,
// each into a fresh temporary texture; the last one is copied into the destination.
template <typename SpreadOf>
void RunBlurPasses(const std::shared_ptr<RenderTexture>& source,
                   const std::shared_ptr<RenderTexture>& destination, Material& material,
                   int downSample, int iterations, float firstSpread, SpreadOf spreadOf) {
    // One material serves the whole chain, so the spread has to be set before each Blit that reads
    // it; pass 0 gets firstSpread.
    material.SetFloat(kDownSampleValue, firstSpread);
    source->SetFilterMode(FilterMode::Bilinear);
    const int w = source->width() >> downSample;
    const int h = source->height() >> downSample;
    auto current = TemporaryRenderTextures::Get(w, h, 0, FilterMode::Bilinear);
    Graphics::Blit(source, current, &material, 0);
    for (int i = 0; i < iterations; ++i) {
        material.SetFloat(kDownSampleValue, spreadOf(i));
        auto second = TemporaryRenderTextures::Get(w, h, 0, FilterMode::Bilinear);
        Graphics::Blit(current, second, &material, 1);
        // A texture goes back once its content has been drawn into the next one, so at most two
        // are held at a time, whatever the iteration count.
        TemporaryRenderTextures::Release(current);
        current = TemporaryRenderTextures::Get(w, h, 0, FilterMode::Bilinear);
        Graphics::Blit(second, current, &material, 2);
        TemporaryRenderTextures::Release(second);
    }
    // Without a material this is a plain copy to the destination; with zero iterations it copies
    // the down-sampled picture alone.
    Graphics::Blit(current, destination);
    TemporaryRenderTextures::Release(current);
}

}  // namespace

// ---- Blur -------------------------------------------------------------------------------------

void Blur::OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                         const std::shared_ptr<RenderTexture>& destination) {
    if (_isInit && !_blurShader.empty() && !_blurMat)
        _blurMat = std::make_unique<Material>(_blurShader);
    // With zero or fewer iterations the source is copied at full resolution, whereas
    // VirtualEffectScr still down-samples it.
    if (!_isInit || _blurShader.empty() || !_blurMat || _blurIterations <= 0 || !source) {
        Graphics::Blit(source, destination);
        return;
    }
    const int d = ClampShift(_downSample);
    // With the defaults d is 2 and base is 3 / 4 = 0.75. Successive iterations would use 0.75,
    // 1.75, 2.75: the step is 1 whatever the spread size.
    const float base = _blurSpreadSize / static_cast<float>(1 << d);
    RunBlurPasses(source, destination, *_blurMat, d, _blurIterations, base,
                  [&](int i) { return base + static_cast<float>(i); });
}

// ---- VirtualEffectScr -------------------------------------------------------------------------

void VirtualEffectScr::Awake() {
    _blurSpreadSize = BlurSpreadSize;
    // Creation re-applies the settings through their mirrors.
    SetChangeValue(DownSampleNum);
    SetChangeValue2(BlurSpreadSize);
    SetChangeValue3(BlurIterations);
}

void VirtualEffectScr::Start() {
    if (!Platform::ImageEffect::supportsImageEffects) SetEnabled(false);
}

void VirtualEffectScr::OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                                     const std::shared_ptr<RenderTexture>& destination) {
    if (CurShader.empty() || !source) {
        Graphics::Blit(source, destination);
        return;
    }
    if (!curMaterial_) curMaterial_ = std::make_unique<Material>(CurShader);
    const int d = ClampShift(DownSampleNum);
    // Here the growth is multiplied by the spread size as well: with the defaults scale is 0.25
    // and the three iterations use 0.75, 3.75 and 6.75.
    const float scale = 1.0f / static_cast<float>(1 << d);
    const float s = BlurSpreadSize;
    RunBlurPasses(source, destination, *curMaterial_, d, std::max(BlurIterations, 0), scale * s,
                  [&](int i) { return (scale + static_cast<float>(i)) * s; });
}

// ---- CameraGrayEffectScr ----------------------------------------------------------------------

void CameraGrayEffectScr::OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                                        const std::shared_ptr<RenderTexture>& destination) {
    // Made once and kept even while disabled, so a ShaderName changed after the first frame has no
    // effect. The two sizes are sent on every frame and can change while running.
    if (!material_) material_ = std::make_unique<Material>(ShaderName);
    material_->SetFloat("_GraySize", graySize);
    material_->SetFloat("_GrayGraphSize", grayGraphSize);
    Graphics::Blit(source, destination, material_.get(), -1);
}

// ---- BackgroundBlurManager --------------------------------------------------------------------

BackgroundBlurManager::~BackgroundBlurManager() {
    // A newer manager's Awake may already have taken over s_instance, so it is cleared only if it
    // still points here.
    if (s_instance == this) s_instance = nullptr;
}

void BackgroundBlurManager::Start() {
    GatherBlurs();
}

void BackgroundBlurManager::GatherBlurs() {
    // The interface camera is the root's when the root has one, else the camera tagged for it.
    Platform::Component* uiCamera = nullptr;
    if (auto* root = Game::GameRoot::s_instance()) uiCamera = root->uiCamera.get();
    if (!uiCamera) uiCamera = Platform::FindCameraWithTag(Platform::kUICameraTag);
    Platform::Camera* main = Platform::Camera::main();
    // Recorded even when null, so LateUpdate gathers again, and the warning can repeat, only when
    // the main camera changes.
    gatheredMain_ = Platform::Ref<Platform::Camera>(main);
    blurArray_.clear();
    blurArray_.push_back(main ? main->GetComponent<Blur>() : nullptr);
    blurArray_.push_back(uiCamera ? uiCamera->GetComponent<Blur>() : nullptr);
    if (!blurArray_[0] || !blurArray_[1])
        Platform::Debug::LogWarning("background blur: a camera without a Blur is left out");
}

void BackgroundBlurManager::LateUpdate() {
    // A manager kept across scene loads follows the new scene's main camera.
    if (Platform::Camera::main() != gatheredMain_.get()) GatherBlurs();
    if (!topAttach) return;
    // The first entry's state says whether the blur is on; without a main camera's Blur the
    // interface camera's stands in, so it is not left on.
    Blur* first = nullptr;
    for (auto& blur : blurArray_)
        if (blur && !first) first = blur.get();
    if (!first) return;
    const bool attached = topAttach->childCount() > 0;
    // Only a change is written: the first panel (0 to 1 children) turns the blurs on, a second (1
    // to 2) changes nothing, and the last one leaving turns them off.
    if (attached == first->enabled()) return;
    for (auto& blur : blurArray_)
        if (blur) blur->SetEnabled(attached);
}

void BackgroundBlurManager::SetBlur(Platform::GameObject* root) {
    if (root) Platform::SceneObjectExtension::SetLayer(root, Platform::NamedLayers::kTopCamera);
}

void BackgroundBlurManager::AttachBlurNode(Platform::GameObject* root) {
    if (!root || !topAttach) return;
    auto* rc = root->rectTransform();
    auto* parent = dynamic_cast<Platform::RectTransform*>(topAttach.get());
    if (rc && parent) {
        Platform::SceneObjectExtension::SetSubCanvasToParent(rc, parent);
    } else {
        root->transform()->SetParent(topAttach.get(), false);
        root->transform()->SetLocalScale(glm::vec3(1.0f));
    }
}

void BackgroundBlurManager::RevertBlur(Platform::GameObject* root, int layer) {
    if (root) Platform::SceneObjectExtension::SetLayer(root, layer);
}

// ---- UIBackgroundBlur -------------------------------------------------------------------------

void UIBackgroundBlur::Awake() {
    // One layer is kept for the whole panel, so its descendants also return to the root's layer in
    // OnDisable.
    __sourceLayer = gameObject()->layer();
    // The panel stays under the blurred-background parent: its canvas attachers must not move it.
    for (auto* a : GetComponentsInChildren<StaticCanvasAutoAttach>(true)) a->SetEnabled(false);
    for (auto* a : GetComponentsInChildren<DynamicCanvasAutoAttach>(true)) a->SetEnabled(false);
}

void UIBackgroundBlur::OnEnable() {
    if (auto* m = BackgroundBlurManager::s_instance) m->SetBlur(gameObject());
}

// Checked every frame, so a manager that appears later is still found and a panel moved elsewhere
// is pulled back. Depending on which LateUpdate runs first, the blur follows in the same frame or
// the next.
void UIBackgroundBlur::LateUpdate() {
    auto* m = BackgroundBlurManager::s_instance;
    if (m && m->topAttach && transform()->parent() != m->topAttach.get())
        m->AttachBlurNode(gameObject());
}

void UIBackgroundBlur::OnDisable() {
    if (auto* m = BackgroundBlurManager::s_instance) m->RevertBlur(gameObject(), __sourceLayer);
}

}  // namespace Battle::Presentation
