/*
 * Gives objects small behaviours through the engine's lifecycle callbacks. The attachers look up
 * the popup manager or the game root when they run; if the parent they need is absent, they log a
 * warning and leave the object where it was. The sound components hook a listener in Start and do
 * nothing per frame, while the effect components count time or turn a little on each update.
 * SpineControl turns a result value into a track animation and one visible child, and keeps a
 * token so that its completion handler can remove itself.
 */
#include "battle/presentation/views/SmallComponents.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/animation/SkeletonAnimation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Transform.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/helpers/StaticSubCanvasParent.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Toggle.h"
#include "shell/GameRoot.h"
#include "shell/ui/windows/PopupUIManager.h"

namespace Battle::Presentation {

using Platform::SceneObjectExtension;

namespace {

// A null parent fails the cast just like one that is not a RectTransform, so callers pass nullptr
// when their manager or root does not exist and get the warning instead of a crash.
void AttachStretched(Platform::Component& self, Platform::Transform* parent) {
    auto* rc = self.gameObject()->rectTransform();
    auto* parentRc = dynamic_cast<Platform::RectTransform*>(parent);
    if (!rc || !parentRc) {
        Platform::Debug::LogWarning("attach: \"" + self.name() + "\" has no canvas parent to join");
        return;
    }
    SceneObjectExtension::SetSubCanvasToParent(rc, parentRc);
}

// Rotates about the object's own axes by Euler angles in degrees.
void RotateLocal(Platform::Transform* t, const glm::vec3& degrees) {
    // The new turn stands on the right of the product, which makes it act in the object's own
    // frame; with the factors swapped it would turn about the parent's axes.
    t->SetLocalRotation(t->localRotation() * glm::quat(glm::radians(degrees)));
}

}  // namespace

// ---- attachers --------------------------------------------------------------------------------

void AutoAttachPopup::OnEnable() {
    auto* popups = UI::PopupUIManager::Instance();
    AttachStretched(*this, popups ? popups->transform() : nullptr);
}

void DynamicCanvasAutoAttach::OnEnable() {
    auto* root = Game::GameRoot::s_instance();
    AttachStretched(*this, root ? root->dynamicCanvas.get() : nullptr);
}

// Attaches from Start and not OnEnable, so enabling the object again does not attach it a second
// time.
void StaticCanvasAutoAttach::Start() {
    auto* root = Game::GameRoot::s_instance();
    auto* rc = gameObject()->rectTransform();
    if (!root || !root->staticCanvas || !rc) {
        Platform::Debug::LogWarning("attach: \"" + name() + "\" has no static canvas to join");
        return;
    }
    root->staticCanvas->ApplyCanvasChild(rc);
}

void UICameraAttached::OnEnable() {
    auto* root = Game::GameRoot::s_instance();
    if (!root || !root->uiCamera) {
        Platform::Debug::LogWarning("attach: \"" + name() + "\" has no interface camera to join");
        return;
    }
    // The local pose is written after the parent is set, because it is relative to that parent.
    // The quaternion takes w first, so (1, 0, 0, 0) is no rotation.
    transform()->SetParent(root->uiCamera->transform(), false);
    transform()->SetLocalPosition(glm::vec3(0.0f));
    transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform()->SetLocalScale(glm::vec3(1.0f));
}

GuideUICanvas::~GuideUICanvas() {
    // Awake of a later canvas replaces s_instance, so an older one destroyed afterwards must not
    // clear the pointer to its successor.
    if (s_instance == this) s_instance = nullptr;
}

// ---- sounds -----------------------------------------------------------------------------------

void ButtonPlaySound::Start() {
    auto* button = GetComponent<Platform::Button>();
    if (!button) return;
    // The clip is read at click time, so one assigned after Start still plays and an empty
    // reference stays silent.
    button->onClick.Add([this] {
        if (clip) clip->Play();
    });
}

void TogglePlaySound::Start() {
    auto* toggle = GetComponent<Platform::Toggle>();
    if (!toggle) return;
    toggle->onValueChanged.Add([this](bool) {
        if (clip) clip->Play();
    });
}

// ---- timing and motion ------------------------------------------------------------------------

void AutoHideEffect::LateUpdate() {
    // Time is added before the test, so the object goes on the first frame that reaches the limit:
    // with hideTime 1 and frames of 0.4 s the sums are 0.4, 0.8 and 1.2, and the third frame hides
    // it. A hideTime of 0 hides it on the first LateUpdate.
    __currentTime += Platform::Time::deltaTime();
    if (hideTime <= __currentTime) gameObject()->SetActive(false);
}

namespace {
void SetActiveDeep(Platform::Transform* t, bool value) {
    // Sets the active flag of every descendant, not just the top object's, with children before
    // their parent. Flags set earlier are overwritten: a child that was inactive before a Delay is
    // active after it.
    for (int i = 0; i < t->childCount(); ++i) SetActiveDeep(t->GetChild(i), value);
    t->gameObject()->SetActive(value);
}
}  // namespace

void Delay::Start() {
    // The delayed call runs even while the object is inactive.
    Invoke([this] { DelayFunc(); }, delayTime);
    SetActiveDeep(transform(), false);
}

void Delay::DelayFunc() {
    SetActiveDeep(transform(), true);
}

void Eff_Rotation::Update() {
    // Speed times frame time gives this frame's angle: 90 degrees per second over a 0.02 s frame
    // is 1.8 degrees.
    RotateLocal(transform(), glm::vec3(RotationSpeedX, RotationSpeedY, RotationSpeedZ) *
                                 Platform::Time::deltaTime());
}

void FX_Rotate::Update() {
    // No time factor, so the speed follows the frame rate: 3 degrees a frame is 180 a second at 60
    // frames and 90 at 30.
    RotateLocal(transform(), m_Angles);
}

// ---- result animation -------------------------------------------------------------------------

void SpineControl::Start() {
    if (!mSkeletonAnimation) mSkeletonAnimation = GetComponent<Platform::SkeletonAnimation>();
}

void SpineControl::SetSpineAnimation(int value) {
    mSpineAnimation = value;
    // The setter may be called before Start has looked the component up, so it repeats the lookup.
    // If there is still none, the value is stored but no child is switched.
    if (!mSkeletonAnimation) mSkeletonAnimation = GetComponent<Platform::SkeletonAnimation>();
    if (!mSkeletonAnimation) return;
    switch (value) {
        case 0:
        case 2:
            SwitchSpineAnimation("Defeat");
            break;
        case 1:
            SwitchSpineAnimation("Vectory");
            break;
        // Other values leave the current picture and animation alone, although SpineAnimation()
        // already returns the new value.
        default:
            break;
    }
}

void SpineControl::SwitchSpineAnimation(const std::string& animationName) {
    if (mSkeletonAnimation) (void)mSkeletonAnimation->state().SetAnimation(0, animationName, false);
    // The skeleton poses no bones, so what is seen is the child named for the animation.
    Platform::Transform* own = transform();
    // Exactly the children whose name matches stay active; a name that matches no child hides them
    // all.
    for (int i = 0; i < own->childCount(); ++i) {
        Platform::GameObject* pose = own->GetChild(i)->gameObject();
        pose->SetActive(pose->name() == animationName);
    }
}

void SpineControl::SubscribeReset() {
    // A token of 0 means not subscribed, so a second call does not add the handler twice.
    if (!mSkeletonAnimation || resetToken_ != 0) return;
    resetToken_ = mSkeletonAnimation->state().Complete.Add(
        [this](Platform::TrackEntry& entry) { ResetSpineAnimation(entry); });
}

void SpineControl::ResetSpineAnimation(Platform::TrackEntry&) {
    if (!mSkeletonAnimation) return;
    // The handler works once: it drops its own subscription and zeroes the token, after which
    // SubscribeReset can add it again.
    mSkeletonAnimation->state().Complete.Remove(resetToken_);
    resetToken_ = 0;
    mSkeletonAnimation->timeScale = 0.0f;
}

}  // namespace Battle::Presentation
