/*
 * Gives a set of UI components their behaviour: a setter stores its value and pushes it into the
 * image, text, material or mesh the component works on. Sprites load in a routine on ImageReplace,
 * which keeps the pending key so that a load cut off by hiding the widget starts again when it is
 * shown. The gray and alpha widgets build a material of their own in Awake and change it in place,
 * so setters called earlier merely record state. Gradient and ConnectLineDraw do their work on the
 * quads of a mesh. The registrations at the end publish the properties under string names, some
 * through these setters and some as plain fields.
 */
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
    // A copy takes over the original's key, and this forgets it, so the first SetSpriteKey on the
    // copy is not dropped as a repeat.
    mSpriteKey = -1;
    // Taking the name of the picture already shown makes a later write of that same name a no-op.
    // Without a sprite the name copied from the original stands.
    if (Image && Image->sprite()) mSpriteName = Image->sprite()->name();
}

// An empty name is recorded though the picture stays, so "Hero", "", "Hero" asks for the sprite
// twice, while "Hero", "Hero" asks once. The key comes from the name plus ".png".
void ImageReplace::SetSpriteName(std::string name) {
    if (name == mSpriteName) return;
    mSpriteName = std::move(name);
    if (mSpriteName.empty()) return;
    LoadKey(Qk::StringMap::instance().GetKey(mSpriteName + ".png"));
}

void ImageReplace::SetSpriteKey(int key) {
    if (key == mSpriteKey) return;
    mSpriteKey = key;
    // The key is recorded before this test, so SpriteKey reports 0 or -1 as written even though
    // nothing loads.
    if (key < 1 || !::UI::SplitResAutoReleasePool::instance()) return;
    LoadKey(key);
}

// Runs at most one load: a new request stops the one before it, so an older picture cannot land on
// top of a newer one.
void ImageReplace::LoadKey(int key) {
    if (spriteLoad_) StopRoutine(spriteLoad_);
    // An inactive widget cannot run the load: it runs when the widget is shown.
    waitingKey_ = isActiveAndEnabled() ? 0 : key;
    // The key is held in one place: for key 7, a shown widget has waitingKey_ 0 and loadingKey_ 7,
    // a hidden one the reverse. This is set before StartRoutine because KeyLoad may run up to its
    // first wait at once and clear loadingKey_ itself.
    loadingKey_ = waitingKey_ == 0 ? key : 0;
    if (waitingKey_ == 0) spriteLoad_ = StartRoutine(KeyLoad(key));
}

// Hides a blank image if needed, waits while the pool fetches the sprite and puts it on the image,
// then restores visibility and size. The code after the wait also runs when no sprite was found,
// so a failed load does not leave the image hidden.
Platform::Routine ImageReplace::KeyLoad(int key) {
    Platform::Image* image = Image.get();
    ::UI::SplitResAutoReleasePool* pool = ::UI::SplitResAutoReleasePool::instance();
    if (!image || !image->gameObject() || !pool) loadingKey_ = 0;  // nothing to take up later
    if (!image || !image->gameObject()) {
        GLog::LogErrorFormat("当前image为空{0}", key);
        co_return;
    }
    if (!pool) co_return;
    // The widget or its image may be destroyed during the wait. These references turn null then
    // and are tested before use, which a raw this or image pointer could not offer.
    Platform::Ref<ImageReplace> self(this);
    Platform::Ref<Platform::Image> shown(image);
    // An image with no picture yet draws a plain white box: it stays hidden while its first
    // picture loads (a list cell's icons flashed white for the first frames of a window). A load
    // stopped half way leaves it hidden for the next load, which shows it again.
    if (!image->sprite() && image->enabled()) {
        // An image that was already disabled is not touched and leaves the flag alone, so the load
        // does not switch on something hidden for another reason.
        image->SetEnabled(false);
        hiddenForLoad_ = true;
    }
    co_await pool->YieldLoadSprite<Platform::Sprite, Platform::Image>(key, image);
    if (!self) co_return;
    // The flag is a member, not a local, because it may have been set by an earlier load that was
    // stopped, or copied from an original whose load was still under way.
    if (hiddenForLoad_ && shown) shown->SetEnabled(true);
    hiddenForLoad_ = false;
    // Marks the load as finished. Left set, the next OnDisable would queue the same key and load
    // it again on showing.
    loadingKey_ = 0;
    // Has to follow the wait, since the size comes from the sprite that has just arrived.
    if (IsNativeSize && Image) Image->SetNativeSize();
}

void ImageReplace::SetSetGray(bool on) {
    if (on == mSetGray) return;
    mSetGray = on;
    // Stopped in both directions: a gray material still loading would otherwise arrive after gray
    // was switched off.
    if (materialLoad_) StopRoutine(materialLoad_);
    if (!Image) return;
    if (!on) {
        // Clears whatever material the image has, including one that was set by other code.
        Image->SetMaterial(nullptr);
        return;
    }
    ::UI::SplitResAutoReleasePool* pool = ::UI::SplitResAutoReleasePool::instance();
    if (!pool || !isActiveAndEnabled()) return;
    materialLoad_ = StartRoutine(pool->YieldLoadMaterail<Platform::Material, Platform::Image>(
        Qk::StringMap::instance().GetKey(kGrayMaterialAddress), Image.get()));
}

void ImageReplace::OnEnable() {
    // LoadKey sets waitingKey_ back to 0 once the widget is active, so a later hide and show does
    // not repeat a finished load.
    if (waitingKey_ > 0) LoadKey(waitingKey_);
}

// Hiding the widget ends its routines: a load under way is taken up again when it is shown (a
// window's tab hidden by its binding right after the window was made kept no picture).
void ImageReplace::OnDisable() {
    // The test keeps a key that is already waiting from being overwritten by 0 when no load is
    // under way.
    if (loadingKey_ > 0) waitingKey_ = loadingKey_;
    loadingKey_ = 0;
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
    // Reached only when the name changes to empty. A widget that starts without a texture already
    // has the name "", so writing "" returns above.
    if (mSpriteName.empty() && RawImage) RawImage->SetTexture(nullptr);
}

// ---------------------------------------------------------------------------------------------
// GrayGraphics

std::vector<Platform::Graphic*> GrayGraphics::Graphics() const {
    // Joins the graphics on this object with the listed ones. Empty references are skipped, and a
    // graphic found in both places appears once.
    std::vector<Platform::Graphic*> out = GetComponents<Platform::Graphic>();
    for (const auto& g : WillGrayGraphics)
        if (g && std::find(out.begin(), out.end(), g.get()) == out.end()) out.push_back(g.get());
    return out;
}

void GrayGraphics::Awake() {
    // The copy constructor leaves GrayMat empty, so a copy builds its own here and graying it does
    // not gray the original. Apply follows at once because the default state is gray.
    GrayMat = std::make_shared<Platform::Material>(std::string(kShader));
    Apply();
}

// Before Awake there is no material, so the setters leave their values in the fields and Awake
// applies them.
void GrayGraphics::Apply() {
    if (!GrayMat) return;
    if (mIsGray) {
        GrayMat->EnableKeyword(kKeyword);
        // Written only while gray. A darkness set in the normal state waits in mDarkNessValue and
        // takes effect with the next SetGray(true).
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

// Does not return early on an unchanged value, so calling it again also reaches graphics added
// since the last call.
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
    // After cloning, the list still refers to the original's graphics. Passing them through the
    // map points the copy at its own counterparts.
    for (auto& g : WillGrayGraphics) g = map.Map(g);
}

// ---------------------------------------------------------------------------------------------
// WText, Gradient

void WText::Awake() {
    Platform::Text::Awake();
    // Comes after the base Awake so that the identifier, not the authored text, is what shows.
    if (mIsUseMultiLang) SetText(std::to_string(mMultiLangID));
}

// Switching on replaces the text with the identifier. The earlier text is not kept, so switching
// off leaves the identifier standing until SetText is called.
void WText::SetIsUseMultiLang(bool on) {
    mIsUseMultiLang = on;
    if (on) SetText(std::to_string(mMultiLangID));
}

// The identifier is stored in either mode: set to 1203 while the mode is off, it leaves "plain" in
// view, and turning the mode on shows "1203".
void WText::SetMultiLangID(int id) {
    mMultiLangID = id;
    if (mIsUseMultiLang) SetText(std::to_string(id));
}

// Measures the whole mesh first, then tints each quad by where it lies in that height. With a mesh
// from 0 to 10, a quad whose middle is at 1 gets t = 0.1, mostly BottomColor, and one at 9 gets
// 0.9, mostly TopColor. A mesh of one upright quad gets an even mix.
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
        // A mesh without height would divide by zero here, so it takes TopColor.
        const float t = span > 0.0f ? (mid - lowest) / span : 1.0f;
        // Multiplying keeps the quad's own colour and alpha as a tint. Running twice over the same
        // quads would therefore darken them twice.
        q.color = q.color * (BottomColor + (TopColor - BottomColor) * t);
    }
}

// ---------------------------------------------------------------------------------------------
// ImageAssist, ConnectLineDraw

void ImageAssist::Awake() {
    Image = GetComponent<Platform::Image>();
    AdjustMat = std::make_shared<Platform::Material>(std::string(kShader));
    if (Image) Image->SetMaterial(AdjustMat);
    UpdateParams();
}

// The three values are plain fields, so changing one shows nothing until this is called. Before
// Awake it returns without effect, and Awake then calls it with the values set so far.
void ImageAssist::UpdateParams() {
    if (!AdjustMat) return;
    AdjustMat->SetFloat("_Alpha", AdjustValue);
    AdjustMat->SetFloat("_SrcBlend", static_cast<float>(BlendSrc));
    AdjustMat->SetFloat("_DesBlend", static_cast<float>(BlendDst));
    if (Image) Image->SetMaterialDirty();
}

void ImageAssist::OnDestroy() {
    if (Image) Image->SetMaterial(nullptr);
    AdjustMat.reset();
}

// With the line at (10, 0, 0), the point (110, 50, 0) becomes (0, 50, 0). The line's position is
// read when the point is set, so moving the line later does not recompute the stored ends.
glm::vec3 ConnectLineDraw::Relative(const glm::vec3& p) const {
    glm::vec3 r = p - transform()->localPosition();
    r.x -= 100.0f;
    return r;
}

void ConnectLineDraw::SetStartPos(const glm::vec3& p) {
    mStartPos = Relative(p);
    SetVerticesDirty();
}

void ConnectLineDraw::SetEndPos(const glm::vec3& p) {
    mEndPos = Relative(p);
    SetVerticesDirty();
}

void ConnectLineDraw::OnPopulateMesh(std::vector<Platform::UIQuad>& out, const Platform::Rect&) {
    out.clear();
    const glm::vec2 a(mStartPos), b(mEndPos);
    const glm::vec2 along = b - a;
    const float length = glm::length(along);
    // Also guards the division by length below. The mesh was cleared first, so no earlier line is
    // left over.
    if (length <= 0.0f) return;  // no line between one point and itself
    // The direction turned by a quarter, cut to unit length and scaled to half the width. For a
    // line from (0, 0) to (0, 50) of width 20 this is (-50, 0) / 50 * 10 = (-10, 0), so the
    // corners lie at x = 10 and x = -10.
    const glm::vec2 side = glm::vec2(-along.y, along.x) / length * (m_Linewidth * 0.5f);
    Platform::UIQuad q;
    q.pos = {a - side, b - side, b + side, a + side};
    q.color = m_LineColor;
    out.push_back(q);
}

// ---------------------------------------------------------------------------------------------
// Text styles

const TextStyle* TextStyleManager::Find(int id) const {
    // The first style wins when two share an ID. The pointer leads into TextStyles, so it must not
    // be kept across a change to that list.
    for (const auto& s : TextStyles)
        if (s.ID == id) return &s;
    return nullptr;
}

void TextStyleSelector::Awake() {
    // A text assigned beforehand is kept, which lets the selector style a text on another object.
    if (!Text) Text = GetComponent<Platform::Text>();
}

namespace {
// Gets or adds the effect of exactly this kind (an outline is not taken for a shadow).
template <typename E>
E* ExactEffect(Platform::GameObject* go) {
    // GetComponents<Shadow> also returns outlines, since an outline is a kind of shadow, so the
    // runtime types are compared. Gives null when there is no exact match, and the caller decides
    // whether to add one.
    for (auto* e : go->GetComponents<E>())
        if (typeid(*e) == typeid(E)) return e;
    return nullptr;
}
template <typename E>
void RemoveEffect(Platform::GameObject* go) {
    if (E* e = ExactEffect<E>(go)) Platform::DestroyImmediate(e);
}
}  // namespace

// Brings the text fully to the given style: effects in use are reused or added, and those the
// style leaves out are removed, so nothing of the previous style's effects lingers. A style
// without a font keeps the current one.
void TextStyleSelector::ApplyStyle(const TextStyle& style) {
    Platform::Text* text = Text.get();
    if (!text) return;
    Platform::GameObject* go = text->gameObject();
    if (style.Font) text->SetFont(style.Font);
    text->SetColor(style.Color);
    text->SetFontSize(style.FontSize);
    if (style.UseGradient) {
        Gradient* g = go->GetComponent<Gradient>();
        if (!g) g = go->AddComponent<Gradient>();
        g->TopColor = style.TopColor;
        g->BottomColor = style.BottomColor;
    } else {
        RemoveEffect<Gradient>(go);
    }
    if (style.UseOutline) {
        auto* o = ExactEffect<Platform::Outline>(go);
        if (!o) o = go->AddComponent<Platform::Outline>();
        o->SetEffectColor(style.OutlineColor);
        o->SetEffectDistance(style.OutlineDistance);
        o->SetUseGraphicAlpha(style.OutlineGraphicAlpha);
    } else {
        RemoveEffect<Platform::Outline>(go);
    }
    if (style.UseShadow) {
        // A plain GetComponent could return the outline set up just above, and the shadow's colour
        // and distance would then overwrite it.
        auto* s = ExactEffect<Platform::Shadow>(go);
        if (!s) s = go->AddComponent<Platform::Shadow>();
        s->SetEffectColor(style.ShadowColor);
        s->SetEffectDistance(style.ShadowDistance);
        s->SetUseGraphicAlpha(style.ShadowGraphicAlpha);
    } else {
        RemoveEffect<Platform::Shadow>(go);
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
    // Both names read and write the same flag, so the later of two writes wins, and true grays
    // under either name.
    c.Property("IsGrayDisable", &GrayGraphics::IsGrayDisable, &GrayGraphics::SetIsGrayDisable);
    c.Property("DarkNessValue", &GrayGraphics::DarkNessValue, &GrayGraphics::SetDarkNessValue);
}
CLIENT_CLASS(WText, "Framework.UI.WText", void) {
    c.Mark(::UI::ComponentClass::Of<WText>());
    // The text belongs to the base class, so two lambdas adapt it to WText. A text written while
    // the language mode is on shows until the identifier or mode is next set.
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

CLIENT_CLASS(ImageAssist, "Framework.UI.ImageAssist", void) {
    c.Mark(::UI::ComponentClass::Of<ImageAssist>());
    c.Property("AdjustValue", &ImageAssist::AdjustValue);
    c.Property("BlendSrc", &ImageAssist::BlendSrc);
    c.Property("BlendDst", &ImageAssist::BlendDst);
}
CLIENT_CLASS(ConnectLineDraw, "Framework.UI.ConnectLineDraw", void) {
    c.Mark(::UI::ComponentClass::Of<ConnectLineDraw>());
    c.Property("m_LineColor", &ConnectLineDraw::m_LineColor);
    c.Property("m_Linewidth", &ConnectLineDraw::m_Linewidth);
    // Reading back gives the converted point, not the one written: with the line at x = 10,
    // writing (110, 0, 0) reads as (0, 0, 0).
    c.Property("StartPos", &ConnectLineDraw::StartPos, &ConnectLineDraw::SetStartPos);
    c.Property("EndPos", &ConnectLineDraw::EndPos, &ConnectLineDraw::SetEndPos);
}
CLIENT_CLASS(TextStyleManager, "Framework.UI.TextStyleManager", void) {
    c.Mark(::UI::ComponentClass::Of<TextStyleManager>());
}
CLIENT_CLASS(TextStyleSelector, "Framework.UI.TextStyleSelector", void) {
    c.Mark(::UI::ComponentClass::Of<TextStyleSelector>());
    c.Property("Text", &TextStyleSelector::Text);
    c.Property("StyleID", &TextStyleSelector::StyleID);
}
CLIENT_CLASS(TextStyleCamera, "Framework.UI.TextStyleCamera", void) {
    c.Mark(::UI::ComponentClass::Of<TextStyleCamera>());
    c.Property("TextCamera", &TextStyleCamera::TextCamera);
    c.Property("TextTarget", &TextStyleCamera::TextTarget);
}

// The constant exists so that its initializer runs at program start. It registers references to
// graphics and arrays of them as field types, the kind of array WillGrayGraphics is.
[[maybe_unused]] const bool kGraphicFields = [] {
    ::UI::FieldTypes::RegisterReference<Platform::Graphic>();
    ::UI::FieldTypes::RegisterArray<Platform::Ref<Platform::Graphic>>();
    return true;
}();

}  // namespace Framework::UI
