/*
 * Wraps the skeletal-animation player in the small skeleton interface and wires the king's button
 * to it. Start builds the wrapper over mSkeletonAnimation unless a skeleton was set beforehand,
 * then listens for taps and completions. A tap asks for the attack, and the completion that
 * follows brings the idle loop back. OnDestroy takes the listeners off before it drops the
 * wrapper, because the completion event lives inside it.
 */
#include "lobby/home/HomeKingOnClick.h"

#include "platform/animation/SkeletonAnimation.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Lobby {

SkeletonAnimationKing::SkeletonAnimationKing(Platform::SkeletonAnimation& animation)
    : animation_(&animation) {
    // The listener captures this object, so its token is kept for the destructor to remove it.
    completeToken_ =
        animation.state().Complete.Add([this](Platform::TrackEntry&) { complete.Invoke(); });
}

SkeletonAnimationKing::~SkeletonAnimationKing() {
    // The player may be gone first; the reference then gives null and there is nothing to remove.
    if (Platform::SkeletonAnimation* animation = animation_.get())
        animation->state().Complete.Remove(completeToken_);
}

std::string SkeletonAnimationKing::CurrentAnimationName() const {
    Platform::SkeletonAnimation* animation = animation_.get();
    return animation ? animation->currentAnimationName() : std::string();
}

void SkeletonAnimationKing::SetAnimation(int track, const std::string& name, bool loop) {
    if (Platform::SkeletonAnimation* animation = animation_.get())
        (void)animation->state().SetAnimation(track, name, loop);
}

void HomeKingOnClick::Start() {
    if (!skeleton)
        if (Platform::SkeletonAnimation* animation = mSkeletonAnimation.get()) {
            ownSkeleton_ = std::make_unique<SkeletonAnimationKing>(*animation);
            skeleton = ownSkeleton_.get();
        }
    if (Platform::Button* button = mSpineBtn.get())
        button->onClick.Add([this] { SwitchSpineAnimation(); });
    // With no figure the button stays hooked, but its handler finds no skeleton and does nothing.
    if (!skeleton) return;
    completeToken_ = skeleton->complete.Add([this] { ResetSpineAnimation(); });
    // A figure that shows no animation yet starts in its idle loop, where a tap can reach it.
    if (skeleton->CurrentAnimationName().empty()) ResetSpineAnimation();
}

void HomeKingOnClick::OnDestroy() {
    if (Platform::Button* button = mSpineBtn.get()) button->onClick.Clear();
    // A skeleton set from outside can outlive this component, and its next completion would call
    // into a destroyed object if this listener stayed.
    if (skeleton && completeToken_) skeleton->complete.Remove(completeToken_);
    completeToken_ = 0;
    // Only a pointer to the component's own wrapper is cleared, just before the wrapper is freed.
    if (skeleton == ownSkeleton_.get()) skeleton = nullptr;
    ownSkeleton_.reset();
}

void HomeKingOnClick::SwitchSpineAnimation() {
    if (skeleton && skeleton->CurrentAnimationName() == kIdle)
        skeleton->SetAnimation(0, kAttack, false);
}

void HomeKingOnClick::ResetSpineAnimation() {
    if (skeleton) skeleton->SetAnimation(0, kIdle, true);
}

// Made by class name on the home king's figure template.
CLIENT_CLASS(HomeKingOnClick, "Lobby.HomeKingOnClick", void) {
    c.Mark(UI::ComponentClass::Of<HomeKingOnClick>());
    UI::FieldTypes::RegisterReference<Platform::Button>();
    UI::FieldTypes::RegisterReference<Platform::SkeletonAnimation>();
    c.Property("mSpineBtn", &HomeKingOnClick::mSpineBtn);
    c.Property("mSkeletonAnimation", &HomeKingOnClick::mSkeletonAnimation);
}
CLIENT_CLASS(KingItem, "Lobby.KingItem", void) {
    c.Mark(UI::ComponentClass::Of<KingItem>());
    c.Property("KingID", &KingItem::KingID);
}

// Referenced by the lobby's install so that the registrations above are linked into the client.
void LinkHomeKing() {}

}  // namespace Lobby
