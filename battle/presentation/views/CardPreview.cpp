/*
 * Runs the card views: creation finds the named parts of the template and records their original
 * sizes and layer, and later calls change the look from those recorded values, so repeated changes
 * do not add up. A battle card also enters itself in a table keyed by instance number, which lets
 * other code hold a plain number and turn it back into a view. Attaching hands the card's
 * transform to a hand arc or war zone and remembers which one, so that UnAttach can leave it and
 * CopyFrom can take over another card's place there. OnCreate has to run before the setters have
 * anything to act on.
 */
#include "battle/presentation/views/CardPreview.h"

#include <algorithm>
#include <unordered_map>

#include "battle/presentation/views/ArcSquareArea.h"
#include "battle/presentation/views/SpriteNumber.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "platform/core/GameObject.h"
#include "platform/core/NamedLayers.h"
#include "platform/core/Transform.h"
#include "platform/font/Font.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Renderer.h"
#include "platform/render2d/TextMesh.h"
#include "platform/time/Time.h"
#include "platform/ui/graphics/Text.h"

namespace Battle::Presentation {

using Platform::GameObject;
using Platform::SceneObjectExtension;
using Platform::Transform;

namespace {

// Filled by CardPreview::OnCreate and emptied by OnDestroy. As a function-local static it is built
// on first use, so no start-up order matters.
std::unordered_map<std::uint64_t, Platform::Ref<CardPreview>>& Views() {
    static std::unordered_map<std::uint64_t, Platform::Ref<CardPreview>> views;
    return views;
}

// A null root, a missing node or a node without digits all give null, so a template may leave out
// its numbers; the setters below test for that.
SpriteNumber* DigitsUnder(Transform* root, std::string_view name) {
    Transform* node = root ? SceneObjectExtension::FindChildDeep(root, name) : nullptr;
    return node ? node->gameObject()->GetComponentInChildren<SpriteNumber>(true) : nullptr;
}

int TopCardLayer() {
    return Platform::NamedLayers::Layer("TopCard");
}

}  // namespace

// ---- base -------------------------------------------------------------------------------------

void CardPreviewBase::OnCreate() {
    // Entity data already on the object is reused, so the view never adds a second copy beside it.
    logicData_ = GetComponent<EntityUserData>();
    if (!logicData_) logicData_ = gameObject()->AddComponent<EntityUserData>();
    if (Transform* name = SceneObjectExtension::FindChildDeep(transform(), "Name")) {
        roleName_ = name->gameObject()->GetComponent<Platform::TextMesh>();
        roleNameText_ = name->gameObject()->GetComponent<Platform::Text>();
    }
    // Must be read before the first SetRoleName, which overwrites the mesh's size. Without a text
    // mesh it stays 0.
    if (const auto* t = roleName_.get()) nameSize_ = t->characterSize();
}

// Example with size 1 and width 10, so 9.7 usable: a name 9 wide is returned as it is. One 16 wide
// whose best split has a longer line of 9 gets the break and keeps size 1. If that longer line is
// 12, the size becomes 9.7 / 12, about 0.81.
CardPreviewBase::FittedName CardPreviewBase::FitName(const std::string& name, float size,
                                                     float maxWidth) {
    const auto& font = Platform::Font::Default();
    if (!font || maxWidth <= 0 || name.empty()) return {name, size};
    // Measured at a fixed pixel size; the slack covers the drawn size's rounding.
    const Platform::FontSize& face = font->AtSize(64);
    // Turns an advance in pixels of the 64-pixel face into world units at the wanted line size.
    const float perPixel = size / face.lineHeight();
    const float fit = maxWidth * 0.97f;
    const float whole = face.MeasureAdvance(name) * perPixel;
    if (whole <= fit) return {name, size};
    // The break that makes the longer line shortest: at a space when there is one (the space
    // goes), else between any two code points.
    const bool spaced = name.find(' ') != std::string::npos;
    FittedName best{name, size};
    // Starting from the unbroken width means that a name with no place to break, such as a single
    // character, stays on one line and can only be made smaller below.
    float longest = whole;
    for (size_t at = 1; at < name.size(); ++at) {
        // Without spaces, bytes of the form 10xxxxxx are skipped: they continue a UTF-8 character,
        // and a break there would cut it in two. In a name of two three-byte characters only
        // position 3 is tried.
        if (spaced ? name[at] != ' ' : (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80)
            continue;
        const std::string_view first(name.data(), at);
        const std::string_view second(name.data() + at + (spaced ? 1 : 0),
                                      name.size() - at - (spaced ? 1 : 0));
        const float line =
            std::max(face.MeasureAdvance(first), face.MeasureAdvance(second)) * perPixel;
        // On a tie the later break wins: the first line is the longer one (the second shares
        // the card's bottom corner with the power badge).
        if (line <= longest) {
            longest = line;
            best.text = std::string(first) + '\n' + std::string(second);
        }
    }
    // The floor wins when the line is far too long: with size 1 and 9.7 usable, a longer line of
    // 15 would need about 0.65 and gets 0.7, so it still exceeds the width.
    if (longest > fit) best.size = std::max(size * fit / longest, size * kMinNameScale);
    return best;
}

// The interface text receives the name unchanged; only the text mesh gets the fitted break and
// size.
void CardPreviewBase::SetRoleName(const std::string& name) {
    name_ = name;
    if (auto* t = roleNameText_.get()) t->SetText(name);
    auto* t = roleName_.get();
    if (!t) return;
    if (nameSize_ <= 0) {
        t->SetText(name);
        return;
    }
    // Fits from the template's size and not the mesh's current one, so a view that showed a long,
    // shrunken name returns to full size for a short one.
    FittedName fitted = FitName(name, nameSize_, t->maxWidth());
    t->SetText(std::move(fitted.text));
    t->SetCharacterSize(fitted.size);
}

// The stored name comes first because the mesh's text may hold an inserted line break, which
// CopyFrom would otherwise pass on as part of the name. Until a name is set, the template's own
// text is returned.
std::string CardPreviewBase::roleName() const {
    if (!name_.empty()) return name_;
    if (const auto* t = roleName_.get()) return t->text();
    const auto* t = roleNameText_.get();
    return t ? t->text() : std::string();
}

// ---- sprite layout ----------------------------------------------------------------------------

void CardPreviewSprite::OnCreate() {
    CardPreviewBase::OnCreate();
    depthProcessor_ = std::make_unique<DepthProcessor>(gameObject());
    if (Transform* q = SceneObjectExtension::FindChildDeep(transform(), "Quality")) quality_ = q;
    // With fewer than two children there is no number root, and power and cost both stay null.
    Transform* numbers = transform()->childCount() > 1 ? transform()->GetChild(1) : nullptr;
    power_ = DigitsUnder(numbers, "power");
    // The template scales are taken from the power digits and their background alone;
    // SetNumberScale applies them to the cost as well. They have to be read before any scaling.
    if (SpriteNumber* p = power_.get()) srcLocalScale_ = p->transform()->localScale();
    if (Transform* node = numbers ? SceneObjectExtension::FindChildDeep(numbers, "power") : nullptr)
        if (node->childCount() > 0) srcBGLocalScale_ = node->GetChild(0)->localScale();
    cost_ = DigitsUnder(numbers, "cost");
}

void CardPreviewSprite::SetPower(int number) {
    if (auto* p = power_.get()) p->SetNumber(number);
}

void CardPreviewSprite::SetCost(int number) {
    if (auto* c = cost_.get()) c->SetNumber(number);
}

void CardPreviewSprite::SetPowerColor(const Platform::Color& c) {
    if (auto* p = power_.get()) p->SetColor(c);
}

void CardPreviewSprite::SetCostColor(const Platform::Color& c) {
    if (auto* p = cost_.get()) p->SetColor(c);
}

// Switches the parent of the digits, so the cost's background disappears and returns together with
// the number.
void CardPreviewSprite::SetCostShow(bool isShow) {
    SpriteNumber* c = cost_.get();
    Transform* parent = c ? c->transform()->parent() : nullptr;
    if (parent && parent->gameObject()->activeSelf() != isShow)
        parent->gameObject()->SetActive(isShow);
}

GameObject* CardPreviewSprite::GetPower() const {
    SpriteNumber* p = power_.get();
    Transform* parent = p ? p->transform()->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

// The factor applies to the template's scale, not the current one: with digits at 0.5, calling
// this twice with 1.2 gives 0.6 both times. The background, child 0 of the digits' parent, is
// scaled by the same factor from its own recorded size.
void CardPreviewSprite::SetNumberScale(float scale) {
    scale_ = scale;
    for (SpriteNumber* digits : {cost_.get(), power_.get()}) {
        if (!digits) continue;
        digits->transform()->SetLocalScale(srcLocalScale_ * scale);
        Transform* parent = digits->transform()->parent();
        if (parent && parent->childCount() > 0)
            parent->GetChild(0)->SetLocalScale(srcBGLocalScale_ * scale);
    }
}

// ---- battle card ------------------------------------------------------------------------------

std::uint64_t CardPreview::KeyOf(const CardPreview* view) {
    // Going through 32 unsigned bits keeps a negative instance number from filling the upper half
    // of the key: -1 becomes 4294967295. Null maps to 0.
    return view ? std::uint64_t(std::uint32_t(view->GetInstanceID())) : 0;
}

CardPreview* CardPreview::FromKey(std::uint64_t key) {
    auto& views = Views();
    auto it = views.find(key);
    return it == views.end() ? nullptr : it->second.get();
}

// The guard makes a second call harmless: it would otherwise record a lifted card's layer as its
// source layer and replace the effect and grey processors while they are in use.
void CardPreview::OnCreate() {
    if (created_) return;
    created_ = true;
    CardPreviewSprite::OnCreate();
    sourceLayer_ = gameObject()->layer();
    isShow_ = true;
    flyEffect_ = std::make_unique<CardFlyEffect>(transform());
    grayProcessor_ = std::make_unique<DimmedProcessor>(gameObject());
    Views()[KeyOf(this)] = this;
}

// Once the entry is gone, FromKey answers null for a key that the battle may still be holding.
void CardPreview::OnDestroy() {
    Views().erase(KeyOf(this));
}

Platform::BoxCollider* CardPreview::boxCollider() const {
    return GetComponent<Platform::BoxCollider>();
}

// Only forgets the attachments. The arc or zone is not told, so a card still held by one has to go
// through UnAttach first.
void CardPreview::OnInit(float stiffness, float damping) {
    attachSquareArea_.reset();
    attachZonePreview_.reset();
    if (flyEffect_) flyEffect_->SetPhysicalInfo(stiffness, damping);
}

void CardPreview::SetRenderersAndCollider(bool on) {
    static thread_local std::vector<Platform::Renderer*> renderers;
    renderers = gameObject()->GetComponentsInChildren<Platform::Renderer>(false);
    for (Platform::Renderer* r : renderers) r->SetEnabled(on);
    renderers.clear();
    if (auto* box = boxCollider()) box->SetEnabled(on);
}

// Acts on a change only, so repeating SetShow(false) leaves a collider that SetTempRaycastEnable
// switched on as it is.
void CardPreview::SetShow(bool isShow) {
    if (isShow == isShow_) return;
    SetRenderersAndCollider(isShow);
    isShow_ = isShow;
}

// Lets a hidden card be hit while its renderers stay off. isShow_ is left alone, so the card still
// counts as hidden.
void CardPreview::SetTempRaycastEnable() {
    if (auto* box = boxCollider()) box->SetEnabled(true);
}

void CardPreview::SetGray(bool isGray) {
    if (!grayProcessor_) return;
    if (isGray)
        grayProcessor_->Apply();
    else
        grayProcessor_->Revert();
}

// The arc reference is not cleared here, nor the zone's in AttachArcSquare. Call UnAttach before
// moving a card between the two, or the old holder keeps it and CopyFrom, which looks at the arc
// first, follows the wrong one.
void CardPreview::AttachWarZone(WarZonePreview* preview, PosIndex index, int posIdx,
                                bool isShowDust, bool isResetRotation) {
    if (!preview) return;
    attachZonePreview_ = preview;
    preview->ApplyElement(index, posIdx, transform(), isShowDust, isResetRotation);
}

void CardPreview::AttachArcSquare(ArcSquareArea* arcArea, int index, bool isSet) {
    if (!arcArea) return;
    attachSquareArea_ = arcArea;
    if (isSet)
        (void)arcArea->SetSquare(transform(), index);
    else
        arcArea->AddSquare(transform(), index);
}

// The holders are told before the references are dropped, since they are reached through them. An
// unattached card passes through unchanged.
void CardPreview::UnAttach() {
    if (auto* arc = attachSquareArea_.get()) arc->RemoveSquare(transform());
    if (auto* zone = attachZonePreview_.get()) zone->RemoveElement(transform());
    attachSquareArea_.reset();
    attachZonePreview_.reset();
}

void CardPreview::AddStepOrder(bool isAdd) {
    // A card the guide lifted above its overlay stays lifted while it is dragged and after: the
    // guide puts it back.
    if (gameObject()->layer() == Platform::NamedLayers::Layer("GuideScene")) return;
    SceneObjectExtension::SetLayer(gameObject(), isAdd ? TopCardLayer() : sourceLayer_);
}

void CardPreview::FixedUpdate() {
    if (flyEffect_)
        flyEffect_->Step(Platform::Time::deltaTime());  // the fixed step reads as deltaTime
}

// A card disabled while grey, for instance on its way back to a pool, is not grey when it is next
// enabled.
void CardPreview::OnDisable() {
    if (grayProcessor_) grayProcessor_->Revert();
}

// The parent is set first because the local pose and the sibling index that follow only have
// meaning under it.
void CardPreview::CopyFrom(CardPreview& other) {
    Transform* t = transform();
    Transform* o = other.transform();
    t->SetParent(o->parent(), false);
    t->SetLocalPosition(o->localPosition());
    t->SetLocalScale(o->localScale());
    t->SetLocalRotation(o->localRotation());
    t->SetSiblingIndex(o->GetSiblingIndex());
    // The arc or zone swaps the transforms in its own record, so this card takes the very slot of
    // the other one instead of being added as a further element.
    if (ArcSquareArea* arc = other.attachSquareArea()) {
        arc->Replace(o, t);
        attachSquareArea_ = arc;
    } else if (WarZonePreview* zone = other.attachZonePreview()) {
        zone->ReplaceElement(o, t);
        attachZonePreview_ = zone;
    }
    SetRoleName(other.roleName());
    if (power_ && other.power_) power_->CopyFrom(*other.power_);
    if (cost_ && other.cost_) cost_->CopyFrom(*other.cost_);
    SetNumberScale(other.GetNumberScale());
    if (logicData_ && other.logicData_) logicData_->CopyFrom(*other.logicData_);
    if (CardInputBase* in = inputData(); in && other.inputData()) in->CopyFrom(*other.inputData());
    if (CardAnimation* a = animData(); a && other.animData()) a->CopyFrom(*other.animData());
    // The input flag belongs to each view and is reset, not copied, so this card starts again from
    // the "none yet" value it was created with.
    logicDataAttach.lastInputFlag = -1;
    // Called directly because SetShow would return early when both cards have the same state,
    // leaving a collider or renderer that was switched separately out of step.
    SetRenderersAndCollider(other.isShow_);
    isShow_ = other.isShow_;
    // A card replacing a lifted one is lifted too. sourceLayer_ is not copied, so
    // AddStepOrder(false) later returns this card to its own layer.
    if (other.gameObject()->layer() != gameObject()->layer())
        SceneObjectExtension::SetLayer(gameObject(), other.gameObject()->layer());
}

// ---- card back --------------------------------------------------------------------------------

void CardBackPreview::Awake() {
    if (created_) return;
    created_ = true;
    sourceLayer_ = gameObject()->layer();
}

// A back that was disabled while lifted comes back on its own layer. Before Awake has recorded
// that layer, sourceLayer_ is just the initial 0, hence the test of created_.
void CardBackPreview::OnEnable() {
    if (created_ && gameObject()->layer() != sourceLayer_)
        SceneObjectExtension::SetLayer(gameObject(), sourceLayer_);
}

// Unlike the battle card's version, this makes no exception for the guide's layer.
void CardBackPreview::AddStepOrder(bool isAdd) {
    SceneObjectExtension::SetLayer(gameObject(), isAdd ? TopCardLayer() : sourceLayer_);
}

}  // namespace Battle::Presentation
