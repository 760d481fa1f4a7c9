#pragma once
// Tweens: values that move from a start to an end value over a duration, stepped by the frame.
//
//   auto t = Tweens::To<float>([&] { return bar; }, [&](float v) { bar = v; }, 1.0f, 0.5f);
//   t->SetEase(Ease::Linear).OnComplete([] { ... });
//   co_await t->WaitForCompletion();                      // from a routine
//   Tweens::Move(transform, {0, 10, 0}, 1.0f)->SetLoops(2, LoopType::Yoyo);
//
// Frame rules (TweenManager drives every tween of the current engine):
//  - Normal tweens move in the Update phase, after the components' Update and before routines
//    resume; tweens set to UpdateType::Late move in the LateUpdate phase. Each moves by the
//    frame's deltaTime (scaled) or, with SetUpdate(..., true), by unscaledDeltaTime, times the
//    tween's own time scale and the manager's.
//  - A tween created, restarted or set to play in frame N first moves in frame N+1. So a tween
//    of 1 s created before frame 1 at dt 0.25 reads 0.25 of its way after frame 1 and completes in
//    frame 4; a routine waiting for it resumes in the routine phase of frame 4.
//  - The start value of a tween made from a getter is read when the tween starts, that is at its
//    first move after its delay.
//  - On the move that reaches the end the value is exactly the end value (the start value for a
//    backwards play), then OnUpdate, OnStepComplete and OnComplete run, in that order; an auto-
//    killed tween (the default) is then killed. Playing backwards ends at the start value with
//    OnRewind; it does not complete.
//  - A tween whose target (SetTarget, or the transform of Move/Scale/Rotate) is destroyed is
//    killed without completing. Killing finishes every wait on the tween.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/routine/AsyncOperation.h"
#include "platform/tween/Ease.h"

namespace Platform {

class Transform;
class TweenManager;

enum class LoopType { Restart, Yoyo, Incremental };
enum class UpdateType { Normal, Late };

// Finished by the tween (completion, rewind or kill); awaited by routines.
class TweenWait final : public AsyncOperation {
  public:
    void Finish() { Complete(); }
};

class Tween : public std::enable_shared_from_this<Tween> {
  public:
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- settings (chainable) ----
    Tween& SetId(std::string id) {
        id_ = std::move(id);
        return *this;
    }
    // The tween is killed when the object is destroyed.
    Tween& SetTarget(const Object* target);
    Tween& SetEase(Ease ease) {
        ease_ = ease;
        return *this;
    }
    // loops: number of plays; -1 repeats for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
        loops_ = loops == 0 ? 1 : loops;
        loopType_ = type;
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delay_ = seconds > 0 ? seconds : 0;
        delayLeft_ = delay_;
        return *this;
    }
    // Unscaled time when ignoreTimeScale.
    Tween& SetUpdate(bool ignoreTimeScale) {
        ignoreTimeScale_ = ignoreTimeScale;
        return *this;
    }
    Tween& SetUpdate(UpdateType type, bool ignoreTimeScale = false) {
        updateType_ = type;
        ignoreTimeScale_ = ignoreTimeScale;
        return *this;
    }
    Tween& SetAutoKill(bool autoKill) {
        autoKill_ = autoKill;
        return *this;
    }
    Tween& SetTimeScale(float scale) {
        timeScale_ = scale < 0 ? 0 : scale;
        return *this;
    }
    Tween& OnStart(Callback cb) {
        onStart_ = std::move(cb);
        return *this;
    }
    Tween& OnUpdate(Callback cb) {
        onUpdate_ = std::move(cb);
        return *this;
    }
    Tween& OnStepComplete(Callback cb) {
        onStepComplete_ = std::move(cb);
        return *this;
    }
    Tween& OnComplete(Callback cb) {
        onComplete_ = std::move(cb);
        return *this;
    }
    Tween& OnRewind(Callback cb) {
        onRewind_ = std::move(cb);
        return *this;
    }
    Tween& OnKill(Callback cb) {
        onKill_ = std::move(cb);
        return *this;
    }

    // ---- control ----
    // Resumes in the current direction.
    void Play();
    void Pause();
    void PlayForward();
    void PlayBackwards();
    // Back to the start (and the delay, when includeDelay) and playing forward.
    void Restart(bool includeDelay = true);
    // Back to the start value, paused.
    void Rewind();
    // Jumps to the end and completes.
    void Complete();
    // Removes the tween; with complete, it first jumps to the end and completes.
    void Kill(bool complete = false);
    // Jumps to a position (seconds over all loops) without callbacks but OnUpdate.
    void Goto(float position, bool andPlay = false);

    // ---- state ----
    const std::string& id() const { return id_; }
    bool isActive() const { return !killed_; }
    bool isPlaying() const { return playing_ && !killed_; }
    bool isComplete() const { return complete_; }
    bool isBackwards() const { return backwards_; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    int loops() const { return loops_; }
    Ease ease() const { return ease_; }
    // Seconds played over all loops.
    float fullPosition() const { return static_cast<float>(position_); }
    int completedLoops() const;
    UpdateType updateType() const { return updateType_; }
    LoopType loopType() const { return loopType_; }
    // Whether the tween has read its start value (its first move after the delay).
    bool hasStarted() const { return started_; }
    bool ignoreTimeScale() const { return ignoreTimeScale_; }
    const Object* target() const { return target_.get(); }

    // Done when the tween completes, plays back to its start, or is killed (at once when it
    // already has). Await it from a routine: `co_await tween->WaitForCompletion();`.
    std::shared_ptr<AsyncOperation> WaitForCompletion();
    // Done when the tween is killed.
    std::shared_ptr<AsyncOperation> WaitForKill();

    // Moves the tween by `dt` seconds of its own time (the manager calls this).
    void Advance(float dt);

  protected:
    explicit Tween(float duration);

    // Reads the start value (first move after the delay, and again after a restart when the
    // tween takes its start from a getter).
    virtual void Startup() {}
    // Sets the value for `progress` (eased, 0 at the start, 1 at the end; may overshoot) in the
    // loop `loopIndex` (0-based).
    virtual void Apply(float progress, int loopIndex) = 0;
    virtual bool TargetAlive() const { return !hasTarget_ || target_.get() != nullptr; }
    // For subclasses that track an object of their own.
    void TrackTarget(const Object* target);

  private:
    friend class TweenManager;

    double Total() const;
    void ApplyPosition();
    void MarkStarted();
    void FinishWaits();
    void DoComplete();
    void DoRewound();

    std::string id_;
    Ref<const Object> target_;
    bool hasTarget_ = false;
    float duration_;
    float delay_ = 0;
    float delayLeft_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::Unset;
    UpdateType updateType_ = UpdateType::Normal;
    bool ignoreTimeScale_ = false;
    bool autoKill_ = true;
    float timeScale_ = 1;

    double position_ = 0;  // seconds over all loops
    bool started_ = false;
    bool playing_ = true;
    bool backwards_ = false;
    bool complete_ = false;
    bool killed_ = false;
    long holdFrame_ = -1;  // frame in which the tween was (re)started: it first moves after it

    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onRewind_, onKill_;
    std::shared_ptr<TweenWait> completion_;
    std::shared_ptr<TweenWait> kill_;
};

// Interpolation of the tweenable types: numbers, glm vectors (colours are glm::vec4 RGBA) and
// quaternions (spherical).
template <typename T>
T TweenLerp(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
template <>
inline glm::quat TweenLerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, t);
}
template <>
inline int TweenLerp(const int& a, const int& b, float t) {
    return a + static_cast<int>(std::lround(static_cast<float>(b - a) * t));
}

// A tween of one value through a getter and a setter.
template <typename T>
class Tweener final : public Tween {
  public:
    Tweener(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    // Starts from this value instead of the getter's.
    Tweener& From(T start) {
        fixedStart_ = true;
        start_ = start;
        return *this;
    }
    // The end value is relative to the start.
    Tweener& SetRelative(bool relative = true) {
        relative_ = relative;
        return *this;
    }
    // A new end value (used at the next start; at once when already started).
    void ChangeEndValue(T end) {
        end_ = end;
        if (hasStarted()) target_end_ = relative_ ? start_ + end_ : end_;
    }
    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }
    const T& value() const { return current_; }
    // Tracks the object (the tween is killed when it is destroyed).
    Tweener& Track(const Object* object) {
        TrackTarget(object);
        return *this;
    }

  protected:
    void Startup() override {
        if (!fixedStart_ && getter_) start_ = getter_();
        target_end_ = relative_ ? start_ + end_ : end_;
    }
    void Apply(float progress, int loopIndex) override {
        T from = start_, to = target_end_;
        if constexpr (!std::is_same_v<T, glm::quat>) {
            if (loopIndex > 0 && loopType() == LoopType::Incremental) {
                T step = to - from;
                for (int i = 0; i < loopIndex; ++i) {
                    from = from + step;
                    to = to + step;
                }
            }
        }
        current_ = TweenLerp(from, to, progress);
        if (setter_) setter_(current_);
    }

  private:
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T start_{};
    T end_;
    T target_end_{};
    T current_{};
    bool fixedStart_ = false;
    bool relative_ = false;
};

// Runs the tweens of the current engine; created with the engine's first tween (or by Init) on a
// hidden object "[Tweens]" that survives scene loads and goes with the engine.
class TweenManager {
  public:
    // Creates the manager of the current engine with the default settings.
    static void Init();
    // The manager of the current engine (created on first use). Without an engine: a manager
    // that nothing drives but explicit Update calls.
    static TweenManager& Instance();

    // Default settings of new tweens.
    Ease defaultEase = Ease::OutQuad;
    bool defaultAutoKill = true;
    LoopType defaultLoopType = LoopType::Restart;
    // Scales every tween's time (scaled and unscaled alike).
    float timeScale = 1.0f;

    void Add(std::shared_ptr<Tween> tween);
    // Moves every tween of that update type by the frame's times.
    void Update(UpdateType type, float scaledDt, float unscaledDt);

    // Operations on every active tween with the id (or target); each returns how many it touched.
    int Kill(std::string_view id, bool complete = false);
    int Kill(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    int Restart(std::string_view id);
    int Play(std::string_view id);
    int Pause(std::string_view id);
    int PlayForward(std::string_view id);
    int PlayBackwards(std::string_view id);
    int Rewind(std::string_view id);
    int Complete(std::string_view id);
    std::vector<std::shared_ptr<Tween>> TweensById(std::string_view id) const;
    bool IsTweening(std::string_view id) const;
    // Tweens not killed.
    size_t activeCount() const;

    // The frame number new tweens hold in (frames of the current engine; -1 without one, where
    // tweens move on every explicit Update).
    static long CurrentFrame();

  private:
    template <typename F>
    int ForId(std::string_view id, F f);
    std::vector<std::shared_ptr<Tween>> tweens_;
    int updating_ = 0;
};

// Makers of the common tweens (registered with the current manager, playing at once).
namespace Tweens {

template <typename T>
std::shared_ptr<Tweener<T>> To(std::function<T()> getter, std::function<void(const T&)> setter,
                               T end, float duration) {
    auto t = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), end, duration);
    TweenManager::Instance().Add(t);
    return t;
}
// A value from `start` to `end`; `onUpdate` receives each value.
std::shared_ptr<Tweener<float>> Value(float start, float end, float duration,
                                      std::function<void(float)> onUpdate);
// World position; LocalMove: local position.
std::shared_ptr<Tweener<glm::vec3>> Move(Transform* target, glm::vec3 end, float duration);
std::shared_ptr<Tweener<glm::vec3>> LocalMove(Transform* target, glm::vec3 end, float duration);
// Local scale (a number scales all three axes).
std::shared_ptr<Tweener<glm::vec3>> Scale(Transform* target, glm::vec3 end, float duration);
std::shared_ptr<Tweener<glm::vec3>> Scale(Transform* target, float end, float duration);
// Local rotation, by Euler angles in degrees (interpolated per axis, so turns above 180 work).
std::shared_ptr<Tweener<glm::vec3>> LocalRotate(Transform* target, glm::vec3 endEuler,
                                                float duration);
// A colour (RGBA) through a getter and a setter; Fade moves only the alpha.
std::shared_ptr<Tweener<glm::vec4>> Color(std::function<glm::vec4()> getter,
                                          std::function<void(const glm::vec4&)> setter,
                                          glm::vec4 end, float duration);
std::shared_ptr<Tweener<float>> Fade(std::function<glm::vec4()> getter,
                                     std::function<void(const glm::vec4&)> setter, float endAlpha,
                                     float duration);

}  // namespace Tweens

}  // namespace Platform
