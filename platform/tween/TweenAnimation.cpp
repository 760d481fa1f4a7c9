/*
 * Turns the set-up fields of the component into a running tween and passes control calls on to it.
 * CreateTween picks the tween by animationType and keeps it in tween_; the vector kinds are also
 * kept in v3_, through which start and end values can still be changed. Play, PlayForward,
 * PlayBackwards and Restart build a tween when no active one exists, while Pause, Rewind and
 * Complete then do nothing. The ById calls go through ForId, which runs the plain call on the
 * matching components of the same object.
 */
#include "platform/tween/TweenAnimation.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace Platform {

// Copies the set-up but not tween_, v3_ or the three events, so a copy starts without a tween or
// listeners and builds its own tween later.
TweenAnimation::TweenAnimation(const TweenAnimation& other)
    : Component(other),
      id(other.id),
      animationType(other.animationType),
      duration(other.duration),
      delay(other.delay),
      ease(other.ease),
      loops(other.loops),
      loopType(other.loopType),
      isRelative(other.isRelative),
      isFrom(other.isFrom),
      ignoreTimeScale(other.ignoreTimeScale),
      autoGenerate(other.autoGenerate),
      autoPlay(other.autoPlay),
      autoKill(other.autoKill),
      endValueV3(other.endValueV3),
      endValueColor(other.endValueColor),
      endValueFloat(other.endValueFloat),
      target(other.target),
      colorGetter(other.colorGetter),
      colorSetter(other.colorSetter),
      valueGetter(other.valueGetter),
      valueSetter(other.valueSetter) {}

Transform* TweenAnimation::TargetTransform() const {
    if (GameObject* go = target.get()) return go->transform();
    return transform();
}

void TweenAnimation::CreateTween(bool andPlay) {
    // Killing the old tween stops it from writing the same values beside the new one.
    if (tween_) tween_->Kill();
    tween_.reset();
    // Must be cleared as well: the test of v3_ below tells vector kinds from the rest, and a
    // leftover would replace a new colour or value tween.
    v3_.reset();
    Transform* tr = TargetTransform();
    switch (animationType) {
        case TweenAnimationType::Move:
            v3_ = Tweens::Move(tr, endValueV3, duration);
            break;
        case TweenAnimationType::LocalMove:
            v3_ = Tweens::LocalMove(tr, endValueV3, duration);
            break;
        case TweenAnimationType::Scale:
            v3_ = Tweens::Scale(tr, endValueV3, duration);
            break;
        case TweenAnimationType::LocalRotate:
            v3_ = Tweens::LocalRotate(tr, endValueV3, duration);
            break;
        case TweenAnimationType::Color: {
            auto t = Tweens::Color(colorGetter, colorSetter, endValueColor, duration);
            // Applied here because the shared block below handles isRelative for v3_ alone.
            if (isRelative) t->SetRelative();
            tween_ = t;
            break;
        }
        case TweenAnimationType::Fade:
            tween_ = Tweens::Fade(colorGetter, colorSetter, endValueFloat, duration);
            break;
        case TweenAnimationType::Value: {
            auto t = Tweens::To<float>(valueGetter, valueSetter, endValueFloat, duration);
            if (isRelative) t->SetRelative();
            tween_ = t;
            break;
        }
        case TweenAnimationType::None:
            // Both pointers stay null here, which is why PlayBackwards checks tween_ again after
            // building.
            return;
    }
    if (v3_) {
        if (isRelative) v3_->SetRelative();
        if (isFrom && tr) {
            // From the end value to where the object is now.
            glm::vec3 now = v3_->startValue();
            // These are the same four kinds that set v3_, so the start value read above is just a
            // placeholder.
            switch (animationType) {
                case TweenAnimationType::Move:
                    now = tr->position();
                    break;
                case TweenAnimationType::LocalMove:
                    now = tr->localPosition();
                    break;
                case TweenAnimationType::Scale:
                    now = tr->localScale();
                    break;
                case TweenAnimationType::LocalRotate:
                    now = tr->localEulerAngles();
                    break;
                default:
                    break;
            }
            // With the object at x = 1 and an end value of 5, the tween runs from 5 to 1, or from
            // 6 to 1 when relative.
            v3_->From(isRelative ? now + endValueV3 : endValueV3);
            // The value in now is absolute, so the relative flag set above has to go before it
            // becomes the end; otherwise it would count as an offset from the start.
            v3_->SetRelative(false);
            v3_->ChangeEndValue(now);
        }
        tween_ = v3_;
    }
    tween_->SetId(id).SetEase(ease).SetLoops(loops, loopType).SetDelay(delay).SetAutoKill(autoKill);
    tween_->SetUpdate(ignoreTimeScale);
    tween_->SetTarget(gameObject());
    // The callbacks test this reference before use, so one that runs after the component is gone
    // does nothing.
    Ref<TweenAnimation> self(this);
    tween_->OnStart([self] {
        if (self) self->onStart.Invoke();
    });
    tween_->OnComplete([self] {
        if (self) self->onComplete.Invoke();
    });
    tween_->OnRewind([self] {
        if (self) self->onRewind.Invoke();
    });
    // A new tween runs by itself, so waiting for a later Play means pausing it here.
    if (!(andPlay || autoPlay)) tween_->Pause();
}

void TweenAnimation::Start() {
    // A tween already built by an earlier Play call is kept.
    if (autoGenerate && !tween_) CreateTween();
}

void TweenAnimation::OnDestroy() {
    if (tween_) tween_->Kill();
}

void TweenAnimation::Play() {
    // An auto-killed tween is no longer active, so playing after completion builds a new one from
    // the current set-up.
    if (!hasTween()) {
        CreateTween(true);
        return;
    }
    tween_->Play();
}

void TweenAnimation::PlayForward() {
    if (!hasTween()) {
        CreateTween(true);
        return;
    }
    tween_->PlayForward();
}

void TweenAnimation::PlayBackwards() {
    if (!hasTween()) {
        bool kill = autoKill;
        // Switched off while CreateTween hands it to the tween, then put back, so the component's
        // own setting survives. The tween itself has to outlive reaching its end to be played
        // back.
        autoKill = false;
        CreateTween(false);
        autoKill = kill;
        if (!tween_) return;
        tween_->SetAutoKill(false);
        // At its end without completing (no completion callbacks), ready to play back.
        tween_->Goto(tween_->duration() * static_cast<float>(std::max(tween_->loops(), 1)));
    }
    tween_->PlayBackwards();
}

void TweenAnimation::Pause() {
    if (hasTween()) tween_->Pause();
}

void TweenAnimation::Restart() {
    if (!hasTween()) {
        CreateTween(true);
        return;
    }
    tween_->Restart();
}

void TweenAnimation::Rewind() {
    if (hasTween()) tween_->Rewind();
}

void TweenAnimation::Complete() {
    if (hasTween()) tween_->Complete();
}

void TweenAnimation::Kill() {
    if (tween_) tween_->Kill();
}

// Compares ids as exact text and counts matches, not effects: pausing a matching animation that
// has no tween still adds one.
template <typename F>
int TweenAnimation::ForId(std::string_view wanted, F f) {
    int n = 0;
    for (TweenAnimation* a : gameObject()->GetComponents<TweenAnimation>())
        if (a->id == wanted) {
            f(*a);
            ++n;
        }
    return n;
}

int TweenAnimation::RestartById(std::string_view wanted) {
    return ForId(wanted, [](TweenAnimation& a) { a.Restart(); });
}
int TweenAnimation::PlayById(std::string_view wanted) {
    return ForId(wanted, [](TweenAnimation& a) { a.Play(); });
}
int TweenAnimation::PlayBackwardsById(std::string_view wanted) {
    return ForId(wanted, [](TweenAnimation& a) { a.PlayBackwards(); });
}
int TweenAnimation::PauseById(std::string_view wanted) {
    return ForId(wanted, [](TweenAnimation& a) { a.Pause(); });
}
int TweenAnimation::RewindById(std::string_view wanted) {
    return ForId(wanted, [](TweenAnimation& a) { a.Rewind(); });
}

void TweenAnimation::ChangeEndValue(glm::vec3 end) {
    endValueV3 = end;
    // Reaches vector tweens alone. An inactive one is left as it is, since the next CreateTween
    // reads endValueV3.
    if (v3_ && v3_->isActive()) v3_->ChangeEndValue(end);
}

void TweenAnimation::SetTarget(GameObject* newTarget) {
    if (target.get() == newTarget && (newTarget || !target)) return;
    target = Ref<GameObject>(newTarget);
    if (tween_) tween_->Kill();
    tween_.reset();
    v3_.reset();
}

}  // namespace Platform
