/*
 * Runs the king's tap reaction: a tap during idle starts the unlooped attack, and the skeleton's
 * completion event brings idle back. Both listeners are added at start and dropped on destruction.
 */
#include "lobby/core/HomeKingOnClick.h"

namespace Lobby {

void HomeKingOnClick::Start() {
    if (Platform::Button* button = mSpineBtn.get())
        button->onClick.Add([this] { SwitchSpineAnimation(); });
    if (skeleton) completeToken_ = skeleton->complete.Add([this] { ResetSpineAnimation(); });
}

void HomeKingOnClick::OnDestroy() {
    if (Platform::Button* button = mSpineBtn.get()) button->onClick.Clear();
    if (skeleton && completeToken_) skeleton->complete.Remove(completeToken_);
    completeToken_ = 0;
}

void HomeKingOnClick::SwitchSpineAnimation() {
    // Taps during the attack are ignored, so it never restarts midway.
    if (skeleton && skeleton->CurrentAnimationName() == kIdle)
        skeleton->SetAnimation(0, kAttack, false);
}

void HomeKingOnClick::ResetSpineAnimation() {
    if (skeleton) skeleton->SetAnimation(0, kIdle, true);
}

}  // namespace Lobby
