#pragma once
// Frame-stepped routines: C++20 coroutines returning `Routine`, started on an owner (a component,
// or a RoutineHost held by a plain object) and stepped by the engine's frame.
//
//   Routine Blink(Ref<GameObject> go) {
//       while (go) {
//           go->SetActive(!go->activeSelf());
//           co_await WaitForSeconds(0.5f);
//       }
//   }
//   component->StartRoutine(Blink(component->gameObject()));
//
// Exact semantics (frame N is the frame in which the await happens; "routine phase" is the step of
// Engine::Tick after Update and before LateUpdate; "at once" means within the same call, before
// the awaiting statement returns to the engine):
//  - Starting runs the routine at once up to its first suspension (StartRoutine returns after it).
//  - co_await NextFrame(): resumes in the routine phase of frame N+1, wherever in frame N (or
//  before
//    the first frame, N = 0) it was awaited.
//  - co_await WaitForSeconds(s): scaled time. Resumes in the routine phase of the first frame M > N
//    with time(M) - time(N) >= s (1 µs tolerance). So s <= 0 behaves like NextFrame, and
//    WaitForSeconds(1.5) awaited in frame 1 at dt 0.25 resumes in frame 7. With timeScale 0 it
//    never resumes until time moves again.
//  - co_await WaitForSecondsRealtime(s): the same against Time::realtimeSinceStartup (the engine's
//    clock), unaffected by timeScale.
//  - co_await child (a Routine): runs the child at once, inside the caller's step. A child that
//    ends without suspending returns to the caller at once (no frame passes). Otherwise the caller
//    resumes at once when the child's last step ends, in whatever phase that step ran. The child
//    belongs to the caller: stopping the caller (or its owner) ends the child too.
//  - co_await handle (a RoutineHandle of a routine started separately): continues at once when that
//    routine has already ended (or the handle is empty); otherwise resumes in the routine phase of
//    the first frame M > N in which it has ended (finished, stopped or failed).
//  - co_await op (std::shared_ptr to an AsyncOperation): continues at once when op is null or done;
//    otherwise resumes in the routine phase of the first frame M > N in which op->isDone(). An
//    operation completed at the start of frame M (frame hooks, scene loads) resumes it in M.
//  - co_await WaitUntil(pred) / WaitWhile(pred): the predicate is evaluated at once; when it
//    already holds the routine continues at once; otherwise it is evaluated in the routine phase of
//    every frame M > N and the routine resumes in the first one where it holds.
//  - co_await WaitForEndOfFrame(): resumes in the end-of-frame phase of frame N when awaited before
//    that phase has begun in frame N, else in the end-of-frame phase of frame N+1 (awaited between
//    frames or before the first one: the next frame's).
//  - Within one phase, routines resume in the order they were started.
//  - An exception escaping a routine ends that routine only: it is logged through
//    Debug::LogException (or LogError for a non-std exception) and the frame goes on. An exception
//    escaping a nested child ends the child; its caller resumes as if the child had ended. A
//    throwing WaitUntil/WaitWhile predicate ends the routine that waits on it.
//  - StopRoutine / StopAllRoutines end routines at the point where they wait; a routine that stops
//    itself runs on to its next suspension and ends there. A routine also ends when its owner is
//    destroyed, and (for components) when the owner's scene object becomes inactive in the
//    hierarchy; starting a routine on an inactive component is refused with a warning.
//  - Once warm, starting routines and waiting allocate nothing: frames and the records of started
//    routines come from the frame pool (FramePool.h), and a condition's predicate stays inside
//    its awaiter (WaitPredicate; only a callable larger than its inline size is boxed).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/routine/AsyncOperation.h"
#include "platform/routine/FramePool.h"

namespace Platform {

class RoutineScheduler;
class RoutineOwner;
class Routine;
struct TimeState;

namespace detail {

struct RoutinePromise;
using RoutineCoro = std::coroutine_handle<RoutinePromise>;

enum class WaitKind {
    None,
    NextFrame,
    Seconds,
    RealSeconds,
    EndOfFrame,
    Condition,
    Operation,
    Routine
};

struct RoutineTask;

}  // namespace detail

struct WaitUntil;

namespace detail {

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    long frame = 0;      // frame in which the wait began (end of frame: the frame to resume in)
    double until = 0.0;  // seconds: scaled or real time to reach
    // The awaiter of a condition wait: it lives in the waiting frame until the frame resumes or
    // is destroyed (the wait is reset before either).
    const WaitUntil* condition = nullptr;
    std::shared_ptr<AsyncOperation> operation;
    std::shared_ptr<RoutineTask> routine;

    // Back to no wait; the shared members are touched only when set.
    void Reset() {
        kind = WaitKind::None;
        condition = nullptr;
        if (operation) operation.reset();
        if (routine) routine.reset();
    }
};

// One started routine: the chain of nested coroutine frames plus what the top one waits for.
struct RoutineTask {
    RoutineCoro root;  // owned: destroying it destroys the nested children too
    RoutineCoro top;   // the frame that runs next
    RoutineScheduler* scheduler = nullptr;
    RoutineOwner* owner = nullptr;
    std::uint64_t id = 0;
    RoutineWait wait;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
};

struct RoutinePromise {
    RoutineTask* task = nullptr;
    RoutineCoro parent;

    // Frames come from the recycling pool, so a warm routine start allocates nothing.
    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
        FramePool::Release(frame, size);
    }

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(RoutineCoro h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
};

// The wait record of the awaiting frame's routine, reset and stamped with `kind` and the current
// frame; a scratch record when the routine has no scheduler (stepped by hand).
RoutineWait& BeginWait(RoutineCoro h, WaitKind kind);
RoutineScheduler* SchedulerOf(RoutineCoro h);

}  // namespace detail

// The coroutine type. A Routine that is never started (or awaited) is destroyed unrun.
class [[nodiscard]] Routine {
  public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    explicit Routine(detail::RoutineCoro h) : handle_(h) {}
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }

    // Steps the routine by hand, outside the engine's scheduler: resumes it once, whatever it
    // awaits, and returns true while it has more steps. Nested routines are stepped through.
    bool Step();
    bool done() const;

    struct NestedAwaiter {
        detail::RoutineCoro child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(detail::RoutineCoro parent) noexcept;
        void await_resume() const noexcept {}
        ~NestedAwaiter();
        NestedAwaiter(detail::RoutineCoro c) : child(c) {}
        NestedAwaiter(NestedAwaiter&& o) noexcept : child(std::exchange(o.child, {})) {}
        NestedAwaiter(const NestedAwaiter&) = delete;
    };
    NestedAwaiter operator co_await() && noexcept {
        return NestedAwaiter(std::exchange(handle_, {}));
    }

  private:
    friend class RoutineScheduler;
    detail::RoutineCoro Release() { return std::exchange(handle_, {}); }
    detail::RoutineCoro handle_;
    std::unique_ptr<detail::RoutineTask> stepTask_;
};

// Handle of a started routine (empty when the start was refused). Copies refer to the same routine.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineTask> task) : task_(std::move(task)) {}

    bool isRunning() const { return task_ && !task_->done; }
    bool isDone() const { return !task_ || task_->done; }
    explicit operator bool() const { return static_cast<bool>(task_); }
    std::uint64_t id() const { return task_ ? task_->id : 0; }
    void Stop() const;

    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
        return a.task_ == b.task_;
    }

    const std::shared_ptr<detail::RoutineTask>& task() const { return task_; }

  private:
    std::shared_ptr<detail::RoutineTask> task_;
};

// ---- awaitables -------------------------------------------------------------------------------

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoro h) const;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoro h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoro h) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoro h) const;
    void await_resume() const noexcept {}
};

// The predicate of a condition wait, kept inside its awaiter: a callable of up to kInlineSize
// bytes (a lambda capturing a few references or pointers, a std::function) needs no allocation;
// a larger one is boxed on the heap.
class WaitPredicate {
  public:
    static constexpr size_t kInlineSize = 48;

    WaitPredicate() = default;
    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, WaitPredicate> &&
             std::is_invocable_r_v<bool, std::decay_t<F>&>) WaitPredicate(F&& f) {
        using G = std::decay_t<F>;
        if constexpr (std::is_constructible_v<bool, const G&>) {
            if (!static_cast<bool>(f)) return;  // an empty std::function or null pointer
        }
        if constexpr (sizeof(G) <= kInlineSize && alignof(G) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<G>) {
            Emplace<G>(std::forward<F>(f));
        } else {
            Emplace<Boxed<G>>(Boxed<G>{std::make_unique<G>(std::forward<F>(f))});
        }
    }
    WaitPredicate(WaitPredicate&& other) noexcept { TakeFrom(other); }
    WaitPredicate& operator=(WaitPredicate&& other) noexcept {
        if (this != &other) {
            Clear();
            TakeFrom(other);
        }
        return *this;
    }
    WaitPredicate(const WaitPredicate&) = delete;
    WaitPredicate& operator=(const WaitPredicate&) = delete;
    ~WaitPredicate() { Clear(); }

    explicit operator bool() const { return ops_ != nullptr; }
    bool operator()() const { return ops_->invoke(const_cast<unsigned char*>(storage_)); }

  private:
    struct Ops {
        bool (*invoke)(void*);
        void (*relocate)(void* from, void* to) noexcept;
        void (*destroy)(void*) noexcept;
    };
    template <typename G>
    struct Boxed {
        std::unique_ptr<G> target;
        bool operator()() { return (*target)(); }
    };
    template <typename G>
    static constexpr Ops kOps{[](void* p) -> bool { return (*static_cast<G*>(p))(); },
                              [](void* from, void* to) noexcept {
                                  new (to) G(std::move(*static_cast<G*>(from)));
                                  static_cast<G*>(from)->~G();
                              },
                              [](void* p) noexcept { static_cast<G*>(p)->~G(); }};

    template <typename G, typename F>
    void Emplace(F&& f) {
        new (storage_) G(std::forward<F>(f));
        ops_ = &kOps<G>;
    }
    void TakeFrom(WaitPredicate& other) noexcept {
        if (!other.ops_) return;
        other.ops_->relocate(other.storage_, storage_);
        ops_ = std::exchange(other.ops_, nullptr);
    }
    void Clear() noexcept {
        if (ops_) std::exchange(ops_, nullptr)->destroy(storage_);
    }

    alignas(std::max_align_t) unsigned char storage_[kInlineSize];
    const Ops* ops_ = nullptr;
};

struct WaitUntil {
    template <typename F>
    requires(!std::is_base_of_v<WaitUntil, std::decay_t<F>>) explicit WaitUntil(F&& p,
                                                                                bool negate = false)
        : predicate(std::forward<F>(p)), negate_(negate) {}
    WaitPredicate predicate;
    bool negate_;
    // Whether the wait is over: no predicate, or the predicate gives the awaited value.
    bool Holds() const { return !predicate || predicate() != negate_; }
    bool await_ready() const { return Holds(); }
    void await_suspend(detail::RoutineCoro h);
    void await_resume() const noexcept {}
};

struct WaitWhile : WaitUntil {
    template <typename F>
    requires(!std::is_base_of_v<WaitUntil, std::decay_t<F>>) explicit WaitWhile(F&& p)
        : WaitUntil(std::forward<F>(p), true) {}
};

struct WaitForOperation {
    explicit WaitForOperation(std::shared_ptr<AsyncOperation> op) : operation(std::move(op)) {}
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const noexcept { return !operation || operation->isDone(); }
    void await_suspend(detail::RoutineCoro h);
    void await_resume() const noexcept {}
};

struct WaitForRoutine {
    explicit WaitForRoutine(RoutineHandle h) : handle(std::move(h)) {}
    RoutineHandle handle;
    bool await_ready() const noexcept { return handle.isDone(); }
    void await_suspend(detail::RoutineCoro h);
    void await_resume() const noexcept {}
};

inline WaitForRoutine operator co_await(RoutineHandle handle) {
    return WaitForRoutine(std::move(handle));
}

template <typename T>
requires std::is_base_of_v<AsyncOperation, T> WaitForOperation
operator co_await(std::shared_ptr<T> op) {
    return WaitForOperation(std::move(op));
}

// ---- owners and the scheduler -----------------------------------------------------------------

// Anything that can own routines. Its routines end when it is destroyed.
class RoutineOwner {
  public:
    RoutineOwner() = default;
    RoutineOwner(const RoutineOwner&) {}  // routines are never copied
    RoutineOwner& operator=(const RoutineOwner&) { return *this; }
    virtual ~RoutineOwner();

    // Runs `routine` at once up to its first suspension; returns its handle (empty when refused:
    // no engine, or the owner cannot run routines now).
    RoutineHandle StartRoutine(Routine routine);
    // Ends one routine of this owner; handles of other owners, ended routines and empty handles
    // are ignored.
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    // Routines of this owner that have not ended.
    size_t runningRoutineCount() const;

  protected:
    // Whether new routines may start now (components: active in the hierarchy).
    virtual bool CanStartRoutines() const { return true; }

  private:
    friend class RoutineScheduler;
    std::vector<std::shared_ptr<detail::RoutineTask>> tasks_;
};

// A routine owner for plain (non-scene) objects: hold one as a member; its routines run every frame
// while it lives and end with it.
class RoutineHost final : public RoutineOwner {};

// Steps the routines of one engine. Owned by the Engine, which calls the two phase functions.
class RoutineScheduler {
  public:
    RoutineScheduler(const TimeState& time, std::function<double()> realtime);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // The scheduler of the current engine, or nullptr.
    static RoutineScheduler* Current();
    static void SetCurrent(RoutineScheduler* scheduler);

    RoutineHandle Start(Routine routine, RoutineOwner* owner);
    void Stop(const std::shared_ptr<detail::RoutineTask>& task);
    void StopAll(RoutineOwner& owner);

    // Routine phase: resumes every routine whose wait is over.
    void RunFramePhase();
    // End-of-frame phase of the current frame.
    void RunEndOfFrame();

    size_t runningCount() const;
    long frame() const;
    double scaledTime() const;
    double realtime() const { return realtime_(); }
    // The frame that an end-of-frame wait begun now resumes in.
    long EndOfFrameTarget() const;
    void NoteEndOfFrameWaiter() { ++endOfFrameWaiters_; }

  private:
    bool Ready(detail::RoutineTask& task);
    void Resume(detail::RoutineTask& task);
    void Finish(detail::RoutineTask& task);
    void Compact();

    const TimeState& time_;
    std::function<double()> realtime_;
    std::vector<std::shared_ptr<detail::RoutineTask>> tasks_;
    std::uint64_t nextId_ = 1;
    long endOfFrameStarted_ = 0;    // last frame whose end-of-frame phase has begun
    size_t endOfFrameWaiters_ = 0;  // upper bound of tasks waiting for an end of frame
    int passDepth_ = 0;
    bool dirty_ = false;
};

}  // namespace Platform
