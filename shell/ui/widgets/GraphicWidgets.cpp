#include "shell/ui/widgets/GraphicWidgets.h"

#include <algorithm>

#include "containers/GLog.h"
#include "containers/StringMap.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/pools/SplitResAutoReleasePool.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Framework::UI {

using Qk::GLog;

// ---------------------------------------------------------------------------------------------
// ImageReplace, RawImageReplace

void ImageReplace::Awake() {
    Image = GetComponent<Platform::Image>();
    if (!Image) Image = gameObject()->AddComponent<Platform::Image>();
    mSpriteKey = -1;
    if (Image && Image->sprite()) mSpriteName = Image->sprite()->name();
}

void ImageReplace::SetSpriteName(std::string name) {
    if (name == mSpriteName) return;
    mSpriteName = std::move(name);
    if (mSpriteName.empty()) return;
    LoadKey(Qk::StringMap::instance().GetKey(mSpriteName + ".png"));
}

void ImageReplace::SetSpriteKey(int key) {
    if (key == mSpriteKey) return;
    mSpriteKey = key;
    if (key < 1 || !::UI::SplitResAutoReleasePool::instance()) return;
    LoadKey(key);
}

void ImageReplace::LoadKey(int key) {
    if (spriteLoad_) StopRoutine(spriteLoad_);
    if (!isActiveAndEnabled()) return;  // an inactive widget cannot run the load
    spriteLoad_ = StartRoutine(KeyLoad(key));
}

Platform::Routine ImageReplace::KeyLoad(int key) {
    Platform::Image* image = Image.get();
    if (!image || !image->gameObject()) {
        GLog::LogErrorFormat("当前image为空{0}", key);
        co_return;
    }
    ::UI::SplitResAutoReleasePool* pool = ::UI::SplitResAutoReleasePool::instance();
    if (!pool) co_return;
    Platform::Ref<ImageReplace> self(this);
    co_await pool->YieldLoadSprite<Platform::Sprite, Platform::Image>(key, image);
    if (self && IsNativeSize && Image) Image->SetNativeSize();
}

void ImageReplace::SetSetGray(bool on) {
    if (on == mSetGray) return;
    mSetGray = on;
    if (materialLoad_) StopRoutine(materialLoad_);
    if (!Image) return;
    if (!on) {
        Image->SetMaterial(nullptr);
        return;
    }
    ::UI::SplitResAutoReleasePool* pool = ::UI::SplitResAutoReleasePool::instance();
    if (!pool || !isActiveAndEnabled()) return;
    materialLoad_ = StartRoutine(pool->YieldLoadMaterail<Platform::Material, Platform::Image>(
        Qk::StringMap::instance().GetKey(kGrayMaterialAddress), Image.get()));
}

void ImageReplace::OnDestroy() {
    if (spriteLoad_) StopRoutine(spriteLoad_);
    if (materialLoad_) StopRoutine(materialLoad_);
}

void RawImageReplace::Awake() {
    RawImage = GetComponent<Platform::RawImage>();
    if (!RawImage) RawImage = gameObject()->AddComponent<Platform::RawImage>();
    if (RawImage && RawImage->texture()) mSpriteName = RawImage->texture()->name();
}

void RawImageReplace::SetSpriteName(std::string name) {
    if (name == mSpriteName) return;
    mSpriteName = std::move(name);
    if (mSpriteName.empty() && RawImage) RawImage->SetTexture(nullptr);
}

// ---------------------------------------------------------------------------------------------
// GrayGraphics

std::vector<Platform::Graphic*> GrayGraphics::Graphics() const {
    std::vector<Platform::Graphic*> out = GetComponents<Platform::Graphic>();
    for (const auto& g : WillGrayGraphics)
        if (g && std::find(out.begin(), out.end(), g.get()) == out.end()) out.push_back(g.get());
    return out;
}

void GrayGraphics::Awake() {
    GrayMat = std::make_shared<Platform::Material>(std::string(kShader));
    Apply();
}

void GrayGraphics::Apply() {
    if (!GrayMat) return;
    if (mIsGray) {
        GrayMat->EnableKeyword(kKeyword);
        GrayMat->SetFloat("_Darkness", mDarkNessValue);
    } else {
        GrayMat->DisableKeyword(kKeyword);
    }
    // Every graphic draws with the shared material again, so each redraws with the new state.
    for (Platform::Graphic* g : Graphics()) {
        g->SetMaterial(GrayMat);
        g->SetMaterialDirty();
    }
}

void GrayGraphics::SetGray(bool on) {
    mIsGray = on;
    Apply();
}

void GrayGraphics::SetDarkNessValue(float v) {
    mDarkNessValue = v;
    Apply();
}

void GrayGraphics::OnDestroy() {
    for (Platform::Graphic* g : GetComponents<Platform::Graphic>()) g->SetMaterial(nullptr);
    WillGrayGraphics.clear();
    GrayMat.reset();
}

void GrayGraphics::OnCloned(const Platform::CloneMap& map) {
    for (auto& g : WillGrayGraphics) g = map.Map(g);
}

// ---------------------------------------------------------------------------------------------
// WText, Gradient

void WText::Awake() {
    Platform::Text::Awake();
    if (mIsUseMultiLang) SetText(std::to_string(mMultiLangID));
}

void WText::SetIsUseMultiLang(bool on) {
    mIsUseMultiLang = on;
    if (on) SetText(std::to_string(mMultiLangID));
}

void WText::SetMultiLangID(int id) {
    mMultiLangID = id;
    if (mIsUseMultiLang) SetText(std::to_string(id));
}

void Gradient::ModifyMesh(std::vector<Platform::UIQuad>& quads) {
    if (quads.empty()) return;
    float lowest = quads.front().pos[0].y;
    float highest = lowest;
    for (const auto& q : quads)
        for (const auto& p : q.pos) {
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
        }
    const float span = highest - lowest;
    // A quad carries one colour: it takes the blend at its middle height.
    for (auto& q : quads) {
        float mid = 0.0f;
        for (const auto& p : q.pos) mid += p.y * 0.25f;
        const float t = span > 0.0f ? (mid - lowest) / span : 1.0f;
        q.color = q.color * (BottomColor + (TopColor - BottomColor) * t);
    }
}

// ---------------------------------------------------------------------------------------------
// Registrations

CLIENT_CLASS(ImageReplace, "Framework.UI.ImageReplace", void) {
    c.Mark(::UI::ComponentClass::Of<ImageReplace>());
    c.Property("IsNativeSize", &ImageReplace::IsNativeSize);
    c.Property("SpriteName", &ImageReplace::SpriteName, &ImageReplace::SetSpriteName);
    c.Property("SpriteKey", &ImageReplace::SpriteKey, &ImageReplace::SetSpriteKey);
    c.Property("SetGray", &ImageReplace::SetGray, &ImageReplace::SetSetGray);
}
CLIENT_CLASS(RawImageReplace, "Framework.UI.RawImageReplace", void) {
    c.Mark(::UI::ComponentClass::Of<RawImageReplace>());
    c.Property("SpriteName", &RawImageReplace::SpriteName, &RawImageReplace::SetSpriteName);
}
CLIENT_CLASS(GrayGraphics, "Framework.UI.GrayGraphics", void) {
    c.Mark(::UI::ComponentClass::Of<GrayGraphics>());
    c.Property("WillGrayGraphics", &GrayGraphics::WillGrayGraphics);
    c.Property("IsGray", &GrayGraphics::IsGray, &GrayGraphics::SetIsGray);
    c.Property("IsGrayDisable", &GrayGraphics::IsGrayDisable, &GrayGraphics::SetIsGrayDisable);
    c.Property("DarkNessValue", &GrayGraphics::DarkNessValue, &GrayGraphics::SetDarkNessValue);
}
CLIENT_CLASS(WText, "Framework.UI.WText", void) {
    c.Mark(::UI::ComponentClass::Of<WText>());
    c.Property(
        "text", [](WText& t) { return t.text(); },
        [](WText& t, std::string v) { t.SetText(std::move(v)); });
    c.Property("MultiLangID", &WText::MultiLangID, &WText::SetMultiLangID);
    c.Property("IsUseMultiLang", &WText::IsUseMultiLang, &WText::SetIsUseMultiLang);
}
CLIENT_CLASS(Gradient, "Framework.UI.Gradient", void) {
    c.Mark(::UI::ComponentClass::Of<Gradient>());
    c.Property("TopColor", &Gradient::TopColor);
    c.Property("BottomColor", &Gradient::BottomColor);
}
CLIENT_CLASS(EmptyGraphics, "Framework.UI.EmptyGraphics", void) {
    c.Mark(::UI::ComponentClass::Of<EmptyGraphics>());
}

[[maybe_unused]] const bool kGraphicFields = [] {
    ::UI::FieldTypes::RegisterReference<Platform::Graphic>();
    ::UI::FieldTypes::RegisterArray<Platform::Ref<Platform::Graphic>>();
    return true;
}();

}  // namespace Framework::UI
