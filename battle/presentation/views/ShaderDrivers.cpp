#include "battle/presentation/views/ShaderDrivers.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/time/Time.h"
#include "platform/ui/graphics/Image.h"

namespace Battle::Presentation {

namespace {
constexpr const char* kHalfSpriteSize = "_HalfSpriteSize";
constexpr const char* kUVOffset = "_UVOffset";

// The graphic on `go` (a canvas image or a sprite renderer) draws with the driver's material
// unless it has a material of its own: a template writes the material once, on the driver, and the
// values the driver sets are then the ones its graphic is drawn with.
void DrawWith(Platform::GameObject* go, const std::shared_ptr<Platform::Material>& material) {
    if (!go || !material) return;
    if (auto* image = go->GetComponent<Platform::Image>()) {
        if (!image->material()) image->SetMaterial(material);
        return;
    }
    if (auto* sprite = go->GetComponent<Platform::SpriteRenderer>())
        if (!sprite->sharedMaterial()) sprite->SetSharedMaterial(material);
}

glm::vec4 UvOffset(const glm::vec3& eulerDegrees) {
    return {std::sin(glm::radians(eulerDegrees.y)), std::sin(glm::radians(eulerDegrees.x)), 0.0f,
            0.0f};
}
}  // namespace

// ---- reflections ------------------------------------------------------------------------------

void ReflectImage::Start() {
    __spRender = GetComponent<Platform::SpriteRenderer>();
    if (!__spRender) return;
    __block = __spRender->propertyBlock();
    if (const auto& sprite = __spRender->sprite()) {
        const float p = sprite->pixelsPerUnit();
        __halfSpriteSize = {sprite->rect().width / p * 0.5f, sprite->rect().height / p * 0.5f, 0.0f,
                            0.0f};
    }
    __block.SetVector(kHalfSpriteSize, __halfSpriteSize);
}

void ReflectImage::Update() {
    if (!__spRender) return;
    const glm::vec3 euler = glm::degrees(glm::eulerAngles(transform()->rotation()));
    __block.SetVector(kUVOffset, UvOffset(euler));
    __spRender->SetPropertyBlock(__block);
}

void ReflectUIImage::Start() {
    __spRender = GetComponent<Platform::Image>();
    if (!__spRender) return;
    if (auto* rc = gameObject()->rectTransform()) {
        const auto r = rc->rect();
        __halfSpriteSize = {r.width * 0.5f, r.height * 0.5f, 0.0f, 0.0f};
    }
    __currentMaterial = std::make_shared<Platform::Material>(__spRender->materialForRendering());
    __spRender->SetMaterial(__currentMaterial);
    __currentMaterial->SetVector(kHalfSpriteSize, __halfSpriteSize);
}

void ReflectUIImage::Update() {
    if (__currentMaterial) __currentMaterial->SetVector(kUVOffset, UvOffset(rotate));
}

void ReflectUIImage::OnDestroy() {
    __currentMaterial.reset();
}

// ---- timed alpha ------------------------------------------------------------------------------

void HighLightShaderAlphaCtrl::SetAlpha(float value) {
    if (dissolvemat) dissolvemat->SetFloat("_Alpha", value);
}

void HighLightShaderAlphaCtrl::Awake() {
    DrawWith(gameObject(), dissolvemat);
}

void HighLightShaderAlphaCtrl::OnEnable() {
    if (delayTime >= 0.0f) return;
    SetAlpha(StartAlpha);
    timeCount = delayCount = 0.0f;
}

void HighLightShaderAlphaCtrl::OnDisable() {
    SetAlpha(1.0f);
    timeCount = delayCount = 0.0f;
}

void HighLightShaderAlphaCtrl::FixedUpdate() {
    // Inside a fixed step deltaTime is the fixed step's time.
    Step(Platform::Time::deltaTime());
}

void HighLightShaderAlphaCtrl::Step(float dt) {
    if (delayCount <= delayTime && !CancleFirstDelay) {
        delayCount += dt;
        return;
    }
    // A length of zero would divide by zero; such a fade ends at once.
    dissolveSpeed = timeLong > 0.0f ? (StartAlpha - EndAlpha) / timeLong : 0.0f;
    if (timeCount <= timeLong && timeLong > 0.0f) {
        nowDissolveValue = StartAlpha - dissolveSpeed * timeCount;
        SetAlpha(nowDissolveValue);
        timeCount += dt;
    } else if (loopPlay) {
        CancleFirstDelay = false;
        delayCount = 0.0f;
        if (IsComplete)
            std::swap(StartAlpha, EndAlpha);
        else
            SetAlpha(StartAlpha);
        timeCount = timeLong > 0.0f ? timeCount - timeLong : 0.0f;
    }
}

// ---- timed dissolve ---------------------------------------------------------------------------

void DissolveEffectCtrl::Awake() {
    DrawWith(gameObject(), dissolvemat);
    // A length of zero or less would make the speed infinite: the factor then goes to its end.
    dissolveSpeed = time > 0.0f ? kMaxFactor / time : 0.0f;
}

void DissolveEffectCtrl::Reset() {
    if (dissolvemat) dissolvemat->SetFloat("_DissolveFactor", 0.0f);
    timeCount = 0.0f;
}

void DissolveEffectCtrl::Update() {
    if (timeCount > time) return;
    nowDissolveValue = time > 0.0f ? timeCount * dissolveSpeed : kMaxFactor;
    if (dissolvemat) dissolvemat->SetFloat("_DissolveFactor", nowDissolveValue);
    timeCount += Platform::Time::deltaTime();
}

}  // namespace Battle::Presentation
