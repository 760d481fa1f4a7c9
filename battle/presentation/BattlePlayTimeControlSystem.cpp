/*
 * Steers the global time scale through three stages kept in flag_: 0 waits for time01, 1 slows
 * down along a cubic curve, 2 holds the fast forward. OnBeginCatch restarts the stages, RunUpdate
 * advances them, and OnEndCatch must follow to bring the scale back to 1.
 */
#include <algorithm>

#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/PresentationPorts.h"
#include "platform/time/Time.h"

namespace Battle::Presentation {

void BattlePlayTimeControlSystem::OnCreate() {
    isCheck_ = false;
    currentCheckTime_ = 0.f;
    currentInput_ = Input{};
}

void BattlePlayTimeControlSystem::OnBeginCatch() {
    isCheck_ = true;
    flag_ = 0;
    currentCheckTime_ = 0.f;
    if (currentInput_.time01 < 0.f) {  // read once per battle
        const TimeScaleParams p = PresentationPorts::Get().ReadTimeScaleParams();
        currentInput_ = {p.time01, p.time02, p.minScale, p.maxScale};
    }
}

void BattlePlayTimeControlSystem::OnEndCatch() {
    isCheck_ = false;
    Platform::Time::SetTimeScale(1.f);
    PresentationPorts::Get().ShowFastForward(false);
}

void BattlePlayTimeControlSystem::RunUpdate() {
    if (!isCheck_) return;
    const float t = currentCheckTime_ + Platform::Time::deltaTime();
    currentCheckTime_ = t;
    if (flag_ == 0) {
        if (t < currentInput_.time01) return;
        flag_ = 1;
    }
    // Not an else branch: the update that reaches time01 already sets the first scale.
    if (flag_ == 1) {
        // With time01 = 2, minScale = 1 and maxScale = 9, t = 4 gives c = 0.5 and a scale of 1 + 8
        // * 0.125 = 2.
        const float c = std::clamp(t > 0.f ? currentInput_.time01 / t : 1.f, 0.f, 1.f);
        Platform::Time::SetTimeScale(currentInput_.minScale +
                                     (currentInput_.maxScale - currentInput_.minScale) * c * c * c);
        if (t >= currentInput_.time02) {
            flag_ = 2;
            Platform::Time::SetTimeScale(100.f);
            PresentationPorts::Get().ShowFastForward(true);
        }
    }
}

}  // namespace Battle::Presentation
