/*
 * Drives one zone of the battle board and its information panel, plus the name and user data of a
 * king view. OnCreate resolves the zone's scene nodes once, by child position and name, into
 * references that are tested before use because nodes may be missing or destroyed later. Cards are
 * then recorded per slot by ApplyElement, ReplaceElement and RemoveElement, while a timed check in
 * LateUpdate compares their positions with the slots to switch the shadows. Scores pass through
 * the zone to the panel, whose texts and background change in routines that may outlive it.
 */
#include "battle/presentation/views/WarZonePreview.h"

#include <algorithm>

#include "battle/presentation/views/CardAnimation.h"
#include "battle/presentation/views/CardPreview.h"
#include "battle/presentation/views/SpriteNumber.h"
#include "containers/GLog.h"
#include "containers/StringMap.h"
#include "data/player/GameEventCenterSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/render/Renderer.h"
#include "platform/render2d/TextMesh.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenAnimation.h"
#include "shell/ui/pools/SplitResAutoReleasePool.h"
#include "shell/ui/windows/SimpleModeUI.h"
#include "shell/ui/windows/SingleModeUIManager.h"

namespace Battle::Presentation {

using Platform::GameObject;
using Platform::Ref;
using Platform::Routine;
using Platform::Transform;

namespace {
// A null parent or an index out of range gives null, so nested calls can walk down a path and a
// missing level anywhere simply yields null at the end.
Transform* Child(Transform* t, int k) {
    return t && k >= 0 && k < t->childCount() ? t->GetChild(k) : nullptr;
}
// Looks one level deep only. The node holding both sides and each side itself may have a child
// with the same name, so a deep search from the top could return a side's node instead.
Transform* DirectChild(Transform* t, std::string_view name) {
    if (!t) return nullptr;
    for (Transform* c : t->children())
        if (c->gameObject()->name() == name) return c;
    return nullptr;
}
GameObject* ObjectOf(Transform* t) {
    return t ? t->gameObject() : nullptr;
}
}  // namespace

// ---- king -------------------------------------------------------------------------------------

void KingPreviewBase::OnCreate() {
    if (Transform* name = Platform::SceneObjectExtension::FindChildDeep(transform(), "Name"))
        roleName_ = name->gameObject()->GetComponent<Platform::TextMesh>();
    logicData_ = GetComponent<EntityUserData>();
    // Adds the component only when the object lacks one, so data already attached is kept.
    if (!logicData_) logicData_ = gameObject()->AddComponent<EntityUserData>();
    depthProcessor_ = std::make_unique<DepthProcessor>(gameObject());
}

void KingPreviewBase::SetRoleName(const std::string& name) {
    if (auto* t = roleName_.get()) t->SetText(name);
}

// ---- information panel ------------------------------------------------------------------------

void WarZoneInfoTemplate::Init() {
    // Must run before the first ApplyDescription: that fade leaves the text black and returns it
    // to the colour saved here.
    if (auto* d = uiDesc.get()) sourceColor_ = d->color();
    for (auto& p : powers)
        if (p) p->SetNumber(0);
}

void WarZoneInfoTemplate::SetName(const std::string& name) {
    if (auto* t = uiName.get()) t->SetText(name);
}

// Scores are stored own side first, the reverse of PosIndex, where UP is 0. A list with a single
// entry therefore answers for the own side and gives null for the opponent.
SpriteNumber* WarZoneInfoTemplate::ScoreNumber(bool isUp) const {
    const size_t i = isUp ? 1 : 0;
    return i < powers.size() ? powers[i].get() : nullptr;
}

void WarZoneInfoTemplate::ApplySetScore(bool isUp, int score, const Platform::Color& color) {
    if (SpriteNumber* n = ScoreNumber(isUp)) {
        n->SetColor(color);
        n->SetNumber(score);
    }
}

// Returns the object that holds the number, not the number itself; null when the number is missing
// or has no parent.
GameObject* WarZoneInfoTemplate::GetScore(bool isUp) const {
    SpriteNumber* n = ScoreNumber(isUp);
    return n && n->transform()->parent() ? n->transform()->parent()->gameObject() : nullptr;
}

Routine WarZoneInfoTemplate::ApplyStartLoadBG(int resIndex) {
    // The panel can be destroyed while the sprite loads, so after the wait members are reached
    // only through this reference, once it has been tested.
    Ref<WarZoneInfoTemplate> self(this);
    auto* pool = UI::SplitResAutoReleasePool::instance();
    if (!pool || !bgRenderer) co_return;
    co_await pool->YieldLoadSprite<Platform::Sprite>(resIndex, bgRenderer.get());
    if (!self || !self->bgRenderer) co_return;
    co_await CardAnimation::ApplyCommonAnimation(Ref<GameObject>(self->bgRenderer->gameObject()),
                                                 AnimationClipIndex::WAR_ZONE_IMAGE_CHANGE);
}

Routine WarZoneInfoTemplate::ApplyDescription(std::string description1) {
    Ref<WarZoneInfoTemplate> self(this);
    Ref<Platform::TextMesh> desc = uiDesc;
    if (!desc) co_return;
    desc->SetColor(Platform::Color(0, 0, 0, 1));
    desc->SetText(description1);
    // The tween calls these lambdas on later frames, so they hold their own reference to the text
    // and test it each time.
    Platform::Tweens::Color([desc] { return desc ? desc->color() : Platform::Color(1.0f); },
                            [desc](const glm::vec4& c) {
                                if (desc) desc->SetColor(c);
                            },
                            sourceColor_, 0.3f)
        ->SetTarget(desc.get());
    // Matches the tween's length, so a caller awaiting this routine goes on once the fade has had
    // its time.
    co_await Platform::WaitForSeconds(0.3f);
}

// Shows the texts one after the other: the second replaces the first after 0.3 s, and the whole
// takes about 0.6 s. The panel is tested in between because it may vanish during the first wait.
Routine WarZoneInfoTemplate::ApplyDescription(std::string description1, std::string description2) {
    Ref<WarZoneInfoTemplate> self(this);
    co_await ApplyDescription(std::move(description1));
    if (self) co_await self->ApplyDescription(std::move(description2));
}

void WarZoneInfoTemplate::OnPointerClick(Platform::PointerEventData&) {
    OnPointerClick();
}

void WarZoneInfoTemplate::OnPointerClick() {
    // A panel that is not clickable also sends no click event; a missing window, by contrast, is
    // only logged and the event is still queued.
    if (!isPointerClick) return;
    auto* windows = UI::SingleModeUIManager::Instance();
    const auto* window = UI::WindowTypes::Named(kInfoWindow);
    if (windows && window)
        windows->SetCurrentShow(window, std::any(Ref<GameObject>(gameObject())));
    else
        Qk::GLog::LogWarningFormat("war zone panel {0}: no \"{1}\" window to open", index,
                                   kInfoWindow);
    // A guide step may wait for this panel's click (it knows the panel by its name).
    LogicData::QueueGameEvent(
        GameEvents::SingleParaEvent<int>{GameEvents::EEventType::CLICK_GAME_OBJECT,
                                         Qk::StringMap::instance().GetKey(gameObject()->name())});
}

// ---- zone -------------------------------------------------------------------------------------

std::vector<Ref<Transform>>& WarZonePreview::s_shadowAreaList() {
    // One list shared by all zones; each zone compares its entries with its own slot positions.
    static std::vector<Ref<Transform>> list;
    return list;
}

void WarZonePreview::OnCreate() {
    // ApplyElement also calls this, so a card can be placed before Awake. A second run is blocked
    // because it could save a scale taken in the middle of the highlight tween as the resting one.
    if (created_) return;
    created_ = true;
    Transform* root = transform();
    Transform* sides = Child(root, 0);
    Transform* up = Child(sides, 0);
    Transform* down = Child(sides, 1);
    // UP fills entries 0 to 3 and DOWN 4 to 7, the numbering SlotOf computes; the two must stay in
    // step.
    for (int i = 0; i < 4; ++i) {
        areaArray_[i] = Child(up, i);
        areaArray_[4 + i] = Child(down, i);
    }
    upEffect_ = DirectChild(up, "fx_mid");
    downEffect_ = DirectChild(down, "fx_mid");
    tipsArea_ = ObjectOf(Child(down, 4));
    midEffect_ = DirectChild(sides, "fx_mid");
    for (int s = 0; s < 8; ++s) {
        areaDust_[s] = ObjectOf(Child(areaArray_[s].get(), 1));
        areaShadowArea_[s] = ObjectOf(Child(areaArray_[s].get(), 2));
    }
    if (Transform* panel = Child(Child(Child(sides, 2), 0), 0))
        infoTemplate_ = panel->gameObject()->GetComponent<WarZoneInfoTemplate>();
    attachedAnimation_ = gameObject()->GetComponentInChildren<Platform::TweenAnimation>(true);
    // Saves the resting scale of the node the tween acts on, or of the tween's own node when it
    // has no target. PlayAnimation restores it to the node chosen by the same rule.
    if (auto* a = attachedAnimation_.get())
        localScale_ = (a->target ? a->target->transform() : a->transform())->localScale();
    currentCheckTime_ = 0;
}

// For example, DOWN with position 2 gives 2 + 1 * 4 = 6, and UP with position 3 gives 3. Callers
// must test for -1 before indexing the arrays.
int WarZonePreview::SlotOf(PosIndex index, int posIdx) {
    const int side = int(index);
    if ((side != 0 && side != 1) || posIdx < 0 || posIdx > 3) {
        Qk::GLog::LogErrorFormat("war zone: slot (side {0}, position {1}) does not exist", side,
                                 posIdx);
        return -1;
    }
    return posIdx + side * 4;
}

// Moves the child onto its slot and records it there without changing its parent. An earlier
// occupant's record is overwritten, but that object itself is not touched.
void WarZonePreview::ApplyElement(PosIndex index, int posIdx, Transform* child, bool isShowDust,
                                  bool isResetRotate) {
    OnCreate();
    const int s = SlotOf(index, posIdx);
    if (s < 0 || !child) return;
    if (Transform* node = areaArray_[s].get()) child->SetPosition(node->position());
    child->SetLocalScale({1, 1, 1});
    // glm takes w first, so this is the identity rotation.
    if (isResetRotate) child->SetLocalRotation(glm::quat(1, 0, 0, 0));
    areaChildren_[s] = child;
    if (isShowDust) ShowDust(index, posIdx);
}

// Falls back to the zone's own position when the slot is invalid or its node is missing, so the
// caller still gets a point on the board.
glm::vec3 WarZonePreview::GetTargetPosition(PosIndex index, int posIdx) const {
    const int s = SlotOf(index, posIdx);
    Transform* node = s >= 0 ? areaArray_[s].get() : nullptr;
    return node ? node->position() : transform()->position();
}

void WarZonePreview::ReplaceElement(Transform* sourceChild, Transform* destChild) {
    // Empty slots hold null, so a null source must be refused or it would match the first empty
    // slot. Only the record changes; the new child is not moved.
    for (auto& c : areaChildren_)
        if (c.get() == sourceChild && sourceChild) {
            c = destChild;
            return;
        }
}

// Leaves the shadow as it is; the next CheckShadows updates it from the cleared record.
void WarZonePreview::RemoveElement(Transform* child) {
    for (auto& c : areaChildren_)
        if (c.get() == child && child) {
            c.reset();
            return;
        }
}

void WarZonePreview::ShowDust(PosIndex index, int posIdx) {
    const int s = SlotOf(index, posIdx);
    GameObject* d = s >= 0 ? areaDust_[s].get() : nullptr;
    if (!d) return;
    d->SetActive(true);
    // The puff replays at each landing (the scene's dust shrinks away): a dust that was only
    // switched on stayed under its slot for the rest of the match, also after the card had left.
    if (auto* puff = d->GetComponent<Platform::TweenAnimation>()) puff->Restart();
}

void WarZonePreview::SetScore(PosIndex index, int value, const Platform::Color& color) {
    if (auto* info = infoTemplate_.get()) info->ApplySetScore(index == PosIndex::UP, value, color);
}

GameObject* WarZonePreview::GetScore(PosIndex index) const {
    auto* info = infoTemplate_.get();
    return info ? info->GetScore(index == PosIndex::UP) : nullptr;
}

void WarZonePreview::ShowTips(bool isShow) {
    if (GameObject* t = tipsArea_.get()) t->SetActive(isShow);
}

// Pausing stops the tween wherever it is, so the saved scale is put back; otherwise the zone would
// keep a half-way size.
void WarZonePreview::PlayAnimation(bool isEnable) {
    Platform::TweenAnimation* a = attachedAnimation_.get();
    if (!a) return;
    if (isEnable) {
        a->Restart();
        return;
    }
    a->Pause();
    (a->target ? a->target->transform() : a->transform())->SetLocalScale(localScale_);
}

// Entries that are gone or inactive in the hierarchy are skipped but stay in the list.
bool WarZonePreview::CheckOtherShadowAreaShow(glm::vec3 position, float minDistance) const {
    for (const auto& node : s_shadowAreaList()) {
        Transform* t = node.get();
        if (t && t->gameObject()->activeInHierarchy() &&
            glm::distance(t->position(), position) <= minDistance)
            return true;
    }
    return false;
}

void WarZonePreview::LateUpdate() {
    currentCheckTime_ += Platform::Time::deltaTime();
    // With frames of 0.02 s the sum reaches 0.06 on the third frame and the check runs; the excess
    // is dropped, not carried over.
    if (currentCheckTime_ <= kShadowCheckInterval) return;
    currentCheckTime_ = 0;
    CheckShadows();
}

// Lights a slot's shadow while a listed node lies on it or its recorded card is shown there. A
// recorded card moved 0.02 away loses the shadow though it still owns the slot, and at 0.005 it
// gets it back.
void WarZonePreview::CheckShadows() {
    for (int s = 0; s < 8; ++s) {
        GameObject* shadow = areaShadowArea_[s].get();
        Transform* node = areaArray_[s].get();
        if (!shadow || !node) continue;
        const glm::vec3 at = node->position();
        const bool other = CheckOtherShadowAreaShow(at, kShadowDistance);
        Transform* child = areaChildren_[s].get();
        CardPreview* card = child ? child->gameObject()->GetComponent<CardPreview>() : nullptr;
        // A child without a CardPreview counts as infinitely far, so it cannot light the shadow by
        // itself.
        const float d = card ? glm::distance(child->position(), at) : 1e9f;
        const bool shown = card && card->IsShow();
        // SetActive is called only when the state has to change.
        if (shadow->activeSelf()) {
            if (!(other || (shown && d < kShadowDistance))) shadow->SetActive(false);
        } else if (other || (shown && d <= kShadowDistance)) {
            shadow->SetActive(true);
        }
    }
}

}  // namespace Battle::Presentation
