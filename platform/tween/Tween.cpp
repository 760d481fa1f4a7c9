/*
 * Moves tweens along their timelines and turns each position into an eased value.
 * TweenManager::Update calls Tween::Advance, which spends the delay, starts the tween on its first
 * move, shifts position_ and lets ApplyPosition work out the loop and progress handed to the
 * subclass's Apply. The playing, complete and killed flags decide what a call may still do, and
 * killed is final. The manager sits in a component on a persistent object, whose phase hooks drive
 * Update while its engine runs. The makers at the end wrap getters and setters around Tweens::To,
 * which registers the tween with the current manager.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {
// Tolerance for rounding error that builds up over many small steps; used both on seconds and on
// fractions of a loop.
constexpr double kEpsilon = 1e-6;
}

// ---------------------------------------------------------------------------------------------
// Tween

Tween::Tween(float duration) : duration_(duration > 0 ? duration : 0) {
    // Defaults are copied here, so changing them later leaves existing tweens as they are. Asking
    // for the instance also creates the manager if this is the engine's first tween.
    TweenManager& m = TweenManager::Instance();
    ease_ = m.defaultEase;
    autoKill_ = m.defaultAutoKill;
    loopType_ = m.defaultLoopType;
    // Without an engine this is -1, which switches off the hold test in Advance.
    holdFrame_ = TweenManager::CurrentFrame();
}

Tween& Tween::SetTarget(const Object* target) {
    TrackTarget(target);
    return *this;
}

void Tween::TrackTarget(const Object* target) {
    target_ = Ref<const Object>(target);
    // Kept apart from target_ because a destroyed target also reads as null: the flag tells
    // "target gone" from "never had one". Passing null stops the tracking.
    hasTarget_ = target != nullptr;
}

double Tween::Total() const {
    // An infinite total means the end test in Advance is never met, so an endless tween needs no
    // special case there.
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(duration_) * loops_;
}

int Tween::completedLoops() const {
    if (duration_ <= 0) return complete_ ? std::max(loops_, 1) : 0;
    // The tolerance counts a loop that rounding left just short: position 0.9999999 with duration
    // 1 gives 1, not 0.
    return static_cast<int>(std::floor(position_ / duration_ + kEpsilon));
}

void Tween::ApplyPosition() {
    int loopIndex = 0;
    double local = 0;
    if (duration_ <= 0) {
        loopIndex = position_ > 0 ? std::max(loops_, 1) - 1 : 0;
        local = position_ > 0 ? 1 : 0;
    } else {
        // With duration 2, position 5 is 2.5 loops, giving index 2 and local 0.5. Because of the
        // tolerance the index can be rounded up, which makes local slightly negative; the next
        // test snaps that to 0.
        loopIndex = static_cast<int>(std::floor(position_ / duration_ + kEpsilon));
        local = position_ / duration_ - loopIndex;
        if (local < kEpsilon) local = 0;
        // The very end of a loop that is the last one (or a position exactly on a boundary
        // reached at the end) reads as 1 of that loop, not 0 of the next.
        if (loopIndex > 0 && local == 0 && position_ >= Total() - kEpsilon) {
            // With duration 2 and 3 loops, position 6 first gives index 3 and local 0; this turns
            // it into index 2 and local 1.
            --loopIndex;
            local = 1;
        }
    }
    float t = static_cast<float>(std::clamp(local, 0.0, 1.0));
    // The flip comes before easing, so the way back retraces the same values in reverse. A yoyo
    // with 2 loops ends in loop 1 with t = 0, back at the start value.
    if (loopType_ == LoopType::Yoyo && loopIndex % 2 == 1) t = 1.0f - t;
    Apply(EaseEvaluate(ease_, t), loopIndex);
}

void Tween::MarkStarted() {
    // Restart and Rewind leave started_ set, so the start value is read and OnStart runs once in
    // the tween's life. The flag is set before the callback so that a control call made inside it
    // does not start the tween again.
    if (started_) return;
    started_ = true;
    Startup();
    if (onStart_) onStart_();
}

void Tween::FinishWaits() {
    if (completion_) {
        // The member is emptied before finishing, so a later WaitForCompletion creates a new
        // operation instead of handing out a finished one.
        auto c = std::move(completion_);
        completion_.reset();
        c->Finish();
    }
}

void Tween::Advance(float dt) {
    if (killed_ || !playing_) return;
    // Tested before the hold, so a tween whose target is gone dies even in the frame in which it
    // was created.
    if (!TargetAlive()) {
        Kill();
        return;
    }
    if (holdFrame_ >= 0 && TweenManager::CurrentFrame() == holdFrame_) return;
    auto self = shared_from_this();  // callbacks may drop the last owner
    double step = static_cast<double>(dt) * timeScale_;
    if (step < 0) step = 0;

    if (!backwards_) {
        if (delayLeft_ > 0) {
            delayLeft_ -= static_cast<float>(step);
            if (delayLeft_ > kEpsilon) return;
            // Time beyond the delay goes into the movement: with 0.1 s of delay left and a step of
            // 0.25, the tween moves 0.15 s in this same call.
            step = -delayLeft_;
            delayLeft_ = 0;
        }
        // Must follow the delay, since this is where the start value is read.
        MarkStarted();
        const double total = Total();
        // Read before position_ moves; the difference afterwards is the number of loop ends
        // crossed.
        const int loopsBefore = completedLoops();
        position_ += step;
        const bool done = position_ >= total - kEpsilon;
        // Drops any overshoot, so the last value does not depend on the frame length.
        if (done) position_ = total;
        ApplyPosition();
        if (onUpdate_) onUpdate_();
        // OnUpdate may have killed the tween; no further callbacks may run then.
        if (killed_) return;
        int loopsAfter = done ? std::max(loops_, 1) : completedLoops();
        // One call per loop end, even when a long frame crosses several: duration 0.5, position
        // 0.4 and step 0.75 reach 1.15, so it runs twice.
        for (int i = loopsBefore; i < loopsAfter && !killed_; ++i)
            if (onStepComplete_) onStepComplete_();
        if (done && !killed_) DoComplete();
    } else {
        // Backwards play ignores the delay and does not report loop ends.
        MarkStarted();
        position_ -= step;
        const bool rewound = position_ <= kEpsilon;
        if (rewound) position_ = 0;
        ApplyPosition();
        if (onUpdate_) onUpdate_();
        if (rewound && !killed_) DoRewound();
    }
}

void Tween::DoComplete() {
    // State is set before the callback so that OnComplete sees a finished tween. Killing comes
    // last, which puts OnKill after OnComplete; a tween meant to be replayed needs
    // SetAutoKill(false), as restarting it inside OnComplete does not prevent the kill.
    complete_ = true;
    playing_ = false;
    if (onComplete_) onComplete_();
    FinishWaits();
    if (autoKill_ && !killed_) Kill();
}

void Tween::DoRewound() {
    // Auto-kill does not apply here: a rewound tween stays registered and can be played again.
    playing_ = false;
    if (onRewind_) onRewind_();
    FinishWaits();
}

void Tween::Play() {
    if (killed_) return;
    // Resuming a paused tween holds it for the current frame; one that is already playing is not
    // delayed again.
    if (!playing_) holdFrame_ = TweenManager::CurrentFrame();
    // A completed tween does not move on from its end; use Restart or PlayBackwards.
    if (complete_ && !backwards_) return;
    if (backwards_ && position_ <= 0) return;
    playing_ = true;
}

void Tween::Pause() {
    playing_ = false;
}

void Tween::PlayForward() {
    if (killed_) return;
    backwards_ = false;
    if (complete_) return;
    if (!playing_) holdFrame_ = TweenManager::CurrentFrame();
    playing_ = true;
}

void Tween::PlayBackwards() {
    if (killed_) return;
    backwards_ = true;
    // Cleared so that a completed tween that was not killed can run back from its end.
    complete_ = false;
    if (position_ <= 0) {
        playing_ = false;
        return;
    }
    if (!playing_) holdFrame_ = TweenManager::CurrentFrame();
    playing_ = true;
}

void Tween::Restart(bool includeDelay) {
    if (killed_) return;
    position_ = 0;
    complete_ = false;
    backwards_ = false;
    delayLeft_ = includeDelay ? delay_ : 0;
    // Shows the start value at once, without OnUpdate. Before the first start no start value has
    // been read, so there is nothing to apply.
    if (started_) ApplyPosition();
    playing_ = true;
    holdFrame_ = TweenManager::CurrentFrame();
}

void Tween::Rewind() {
    if (killed_) return;
    position_ = 0;
    complete_ = false;
    backwards_ = false;
    // The full delay is due again at the next play. Unlike a backwards play that reaches the
    // start, Rewind does not call OnRewind or finish waits.
    delayLeft_ = delay_;
    playing_ = false;
    if (started_) ApplyPosition();
}

void Tween::Complete() {
    // An endless tween has no end to jump to, so the call does nothing.
    if (killed_ || complete_ || loops_ < 0) return;
    auto self = shared_from_this();
    // Needed when the tween is still in its delay: the end value may be relative to a start value
    // not yet read.
    MarkStarted();
    backwards_ = false;
    position_ = Total();
    delayLeft_ = 0;
    ApplyPosition();
    if (onUpdate_) onUpdate_();
    if (!killed_) DoComplete();
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    auto self = shared_from_this();
    if (complete) Complete();
    // Complete may already have killed the tween through auto-kill; without this second test
    // OnKill would run twice.
    if (killed_) return;
    // Set before OnKill so that a nested Kill returns at once. The manager drops its pointer
    // later, at the end of an Update.
    killed_ = true;
    playing_ = false;
    if (onKill_) onKill_();
    FinishWaits();
    if (kill_) {
        auto k = std::move(kill_);
        kill_.reset();
        k->Finish();
    }
}

void Tween::Goto(float position, bool andPlay) {
    if (killed_) return;
    MarkStarted();
    double total = Total();
    position_ = std::clamp(static_cast<double>(position), 0.0,
                           std::isinf(total) ? static_cast<double>(position) : total);
    // Even a jump to the very end does not complete the tween here; its next forward move does, if
    // it is playing.
    complete_ = false;
    ApplyPosition();
    if (onUpdate_) onUpdate_();
    playing_ = andPlay;
    if (andPlay) holdFrame_ = TweenManager::CurrentFrame();
}

std::shared_ptr<AsyncOperation> Tween::WaitForCompletion() {
    // A tween stopped at the start counts as ended only if it got there in backwards direction;
    // after Rewind a wait stays pending until the tween is played.
    bool ended = killed_ || complete_ || (backwards_ && !playing_ && position_ <= 0);
    if (ended) {
        auto done = std::make_shared<TweenWait>();
        done->Finish();
        return done;
    }
    // Everyone waiting shares one operation until it is finished.
    if (!completion_) completion_ = std::make_shared<TweenWait>();
    return completion_;
}

std::shared_ptr<AsyncOperation> Tween::WaitForKill() {
    if (killed_) {
        auto done = std::make_shared<TweenWait>();
        done->Finish();
        return done;
    }
    if (!kill_) kill_ = std::make_shared<TweenWait>();
    return kill_;
}

// ---------------------------------------------------------------------------------------------
// Manager and its runner

namespace {

class TweenRunner;
// The most recently awakened runner; Instance checks that it belongs to the current engine before
// using it.
TweenRunner* g_runner = nullptr;

class TweenRunner final : public Component {
  public:
    // Held by value, so the manager and its list of tweens end with this component.
    TweenManager manager;

  protected:
    void Awake() override {
        g_runner = this;
        Engine& e = Engine::Current();
        // The hooks capture this, so they have to be removed before the component goes away.
        updateHook_ = e.AddPhaseHook(FramePhase::Update, [this] {
            manager.Update(UpdateType::Normal, Time::deltaTime(), Time::unscaledDeltaTime());
        });
        lateHook_ = e.AddPhaseHook(FramePhase::LateUpdate, [this] {
            manager.Update(UpdateType::Late, Time::deltaTime(), Time::unscaledDeltaTime());
        });
        engine_ = &e;
    }
    void OnDestroy() override {
        // engine_ is used only while it is still the current engine; otherwise the pointer may no
        // longer be valid.
        if (Engine::TryCurrent() == engine_) {
            engine_->RemovePhaseHook(updateHook_);
            engine_->RemovePhaseHook(lateHook_);
        }
        // A newer runner may have taken the slot already and must keep it.
        if (g_runner == this) g_runner = nullptr;
    }

  public:
    TweenRunner() = default;
    TweenRunner(const TweenRunner&) = delete;
    Engine* engine_ = nullptr;

  private:
    HookToken updateHook_ = 0;
    HookToken lateHook_ = 0;
};

TweenManager& Detached() {
    // Never deleted, so tweens can still reach it while static objects are being destroyed.
    static TweenManager* m = new TweenManager();
    return *m;
}

}  // namespace

void TweenManager::Init() {
    Instance();
}

TweenManager& TweenManager::Instance() {
    Engine* engine = Engine::TryCurrent();
    // Defaults changed while no engine exists stay on this detached manager and do not carry over
    // to an engine's own one.
    if (!engine) return Detached();
    if (g_runner && g_runner->engine_ == engine && g_runner->alive()) return g_runner->manager;
    GameObject* go = GameObject::Create("[Tweens]");
    DontDestroyOnLoad(go);
    // Awake is expected to run inside this call and set g_runner, which the next test relies on.
    auto* runner = go->AddComponent<TweenRunner>();
    if (g_runner != runner) {  // Awake did not run (should not happen for a fresh active object)
        Debug::LogError("tween runner could not start");
        return Detached();
    }
    return runner->manager;
}

long TweenManager::CurrentFrame() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->time().frameCount : -1;
}

void TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (!tween) return;
    // There is no check for duplicates: a tween added twice would advance twice per update.
    tweens_.push_back(std::move(tween));
}

void TweenManager::Update(UpdateType type, float scaledDt, float unscaledDt) {
    // Counts nested Update calls made from callbacks. Only the outermost one erases, so the
    // indices of an outer loop stay valid.
    ++updating_;
    // Tweens added meanwhile wait for the next update (they hold in their creation frame anyway).
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
        // A copy, because a callback may add tweens and make the vector reallocate.
        std::shared_ptr<Tween> t = tweens_[i];
        if (!t || t->killed_ || t->updateType_ != type) continue;
        float dt = (t->ignoreTimeScale_ ? unscaledDt : scaledDt) * timeScale;
        try {
            t->Advance(dt);
        } catch (const std::exception& e) {
            // A throwing callback costs only its own tween, which is killed without completing;
            // the loop goes on with the rest.
            Debug::LogException(e);
            t->Kill();
        } catch (...) {
            Debug::LogError("a tween callback failed");
            t->Kill();
        }
    }
    --updating_;
    if (updating_ == 0)
        std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t || t->killed_; });
}

template <typename F>
int TweenManager::ForId(std::string_view id, F f) {
    int n = 0;
    // Works on a copy because callbacks run by f may add tweens or call Update, changing the list.
    // The killed test happens at each visit, so a tween killed by an earlier callback is neither
    // touched nor counted. The count includes tweens on which the call had no effect, such as
    // Complete on an endless one.
    auto copy = tweens_;
    for (auto& t : copy)
        if (t && !t->killed_ && t->id_ == id) {
            f(*t);
            ++n;
        }
    return n;
}

int TweenManager::Kill(std::string_view id, bool complete) {
    return ForId(id, [&](Tween& t) { t.Kill(complete); });
}
int TweenManager::Kill(const Object* target, bool complete) {
    int n = 0;
    // A null target matches nothing, although tweens without a target also report null.
    auto copy = tweens_;
    for (auto& t : copy)
        if (t && !t->killed_ && target && t->target() == target) {
            t->Kill(complete);
            ++n;
        }
    return n;
}
int TweenManager::KillAll(bool complete) {
    int n = 0;
    // Tweens that callbacks create during the sweep are not in the copy and survive it.
    auto copy = tweens_;
    for (auto& t : copy)
        if (t && !t->killed_) {
            t->Kill(complete);
            ++n;
        }
    return n;
}
int TweenManager::Restart(std::string_view id) {
    return ForId(id, [](Tween& t) { t.Restart(); });
}
int TweenManager::Play(std::string_view id) {
    return ForId(id, [](Tween& t) { t.Play(); });
}
int TweenManager::Pause(std::string_view id) {
    return ForId(id, [](Tween& t) { t.Pause(); });
}
int TweenManager::PlayForward(std::string_view id) {
    return ForId(id, [](Tween& t) { t.PlayForward(); });
}
int TweenManager::PlayBackwards(std::string_view id) {
    return ForId(id, [](Tween& t) { t.PlayBackwards(); });
}
int TweenManager::Rewind(std::string_view id) {
    return ForId(id, [](Tween& t) { t.Rewind(); });
}
int TweenManager::Complete(std::string_view id) {
    return ForId(id, [](Tween& t) { t.Complete(); });
}

std::vector<std::shared_ptr<Tween>> TweenManager::TweensById(std::string_view id) const {
    std::vector<std::shared_ptr<Tween>> out;
    for (auto& t : tweens_)
        if (t && !t->killed_ && t->id_ == id) out.push_back(t);
    return out;
}

bool TweenManager::IsTweening(std::string_view id) const {
    // Paused tweens do not count here, while TweensById does return them.
    for (auto& t : tweens_)
        if (t && !t->killed_ && t->playing_ && t->id_ == id) return true;
    return false;
}

size_t TweenManager::activeCount() const {
    // Killed tweens stay in the list until the next cleanup, so its size would be too high.
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t && !t->killed_; }));
}

// ---------------------------------------------------------------------------------------------
// Makers

namespace Tweens {

std::shared_ptr<Tweener<float>> Value(float start, float end, float duration,
                                      std::function<void(float)> onUpdate) {
    auto t = To<float>(
        nullptr,
        [cb = std::move(onUpdate)](const float& v) {
            if (cb) cb(v);
        },
        end, duration);
    // There is no getter, so the start has to be fixed before the first move.
    t->From(start);
    return t;
}

namespace {
template <typename Get, typename Set>
std::shared_ptr<Tweener<glm::vec3>> OnTransform(Transform* target, glm::vec3 end, float duration,
                                                Get get, Set set) {
    // Both closures hold this reference rather than the raw pointer, so they can tell when the
    // transform is gone and then do nothing.
    Ref<Transform> ref(target);
    auto t = To<glm::vec3>([ref, get]() { return ref ? get(*ref.get()) : glm::vec3(0); },
                           [ref, set](const glm::vec3& v) {
                               if (ref) set(*ref.get(), v);
                           },
                           end, duration);
    // Makes Advance kill the tween once the transform is destroyed, instead of letting it run on
    // without effect.
    t->SetTarget(target);
    return t;
}
}  // namespace

std::shared_ptr<Tweener<glm::vec3>> Move(Transform* target, glm::vec3 end, float duration) {
    return OnTransform(
        target, end, duration, [](Transform& tr) { return tr.position(); },
        [](Transform& tr, const glm::vec3& v) { tr.SetPosition(v); });
}

std::shared_ptr<Tweener<glm::vec3>> LocalMove(Transform* target, glm::vec3 end, float duration) {
    return OnTransform(
        target, end, duration, [](Transform& tr) { return tr.localPosition(); },
        [](Transform& tr, const glm::vec3& v) { tr.SetLocalPosition(v); });
}

std::shared_ptr<Tweener<glm::vec3>> Scale(Transform* target, glm::vec3 end, float duration) {
    return OnTransform(
        target, end, duration, [](Transform& tr) { return tr.localScale(); },
        [](Transform& tr, const glm::vec3& v) { tr.SetLocalScale(v); });
}

std::shared_ptr<Tweener<glm::vec3>> Scale(Transform* target, float end, float duration) {
    return Scale(target, glm::vec3(end), duration);
}

std::shared_ptr<Tweener<glm::vec3>> LocalRotate(Transform* target, glm::vec3 endEuler,
                                                float duration) {
    // Angles are plain numbers here, with no shortest way round: from 350 to 10 an axis turns back
    // through 340 degrees.
    return OnTransform(
        target, endEuler, duration, [](Transform& tr) { return tr.localEulerAngles(); },
        [](Transform& tr, const glm::vec3& v) { tr.SetLocalEulerAngles(v); });
}

std::shared_ptr<Tweener<glm::vec4>> Color(std::function<glm::vec4()> getter,
                                          std::function<void(const glm::vec4&)> setter,
                                          glm::vec4 end, float duration) {
    return To<glm::vec4>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<Tweener<float>> Fade(std::function<glm::vec4()> getter,
                                     std::function<void(const glm::vec4&)> setter, float endAlpha,
                                     float duration) {
    return To<float>([getter]() { return getter ? getter().a : 0.0f; },
                     [getter, setter](const float& a) {
                         if (!getter || !setter) return;
                         // The colour is read afresh at each step, so changes made elsewhere to
                         // red, green or blue during the fade are kept.
                         glm::vec4 c = getter();
                         c.a = a;
                         setter(c);
                     },
                     endAlpha, duration);
}

}  // namespace Tweens

}  // namespace Platform
