#pragma once
// The headless engine: owns the scene objects, the scenes, the routines and the frame time, and
// runs frames. One engine is current at a time (the most recently constructed one still alive);
// GameObject::Create, Time, SceneManager::Instance() and StartRoutine use it.
//
// Engine::Tick(dt) runs one frame, dt being the unscaled seconds since the previous one:
//   1. frame start: Time advances (frameCount, deltaTime, time, ...); pending scene loads advance
//      (SceneManager); then the frame hooks (AddFrameHook) run in the order they were added;
//   2. input: the Input phase hooks (input events);
//   3. fixed steps: the scaled time accumulates and every whole fixedDeltaTime (0.02 s) of it runs
//      one step (0..n per frame): pending Starts, FixedUpdate of components, FixedStep hooks;
//   4. update: pending Starts, then Update of every started component in the order they were
//      added; then the Update hooks;
//   5. routines: due delayed calls (Component::Invoke), then routines whose wait is over resume
//      (see platform/routine/Routine.h);
//   6. late update: LateUpdate of components, then the LateUpdate hooks;
//   6b. render: the Render hooks (the user-interface rebuild: layouts, then the frame's draw list);
//   7. end of frame: routines waiting for the end of the frame, then the EndOfFrame hooks;
//   8. deferred destruction: objects and components given to Destroy() whose time has come are
//      destroyed (OnDisable, OnDestroy), then released.
// Tests build an Engine, add objects and call Tick(dt) by hand; nothing sleeps. The executable
// calls Run(), which ticks at the target frame rate against the clock until quit is requested.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/routine/Routine.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"

namespace Platform {

enum class FramePhase {
    Idle,
    FrameStart,
    Input,
    FixedStep,
    Update,
    Routines,
    LateUpdate,
    Render,
    EndOfFrame,
    Destruction
};

using HookToken = std::uint64_t;

struct EngineOptions {
    // Real-time source. Null: a manual clock that each Tick(dt) advances by dt, so real-time waits
    // are as deterministic as scaled ones.
    std::shared_ptr<Clock> clock;
};

class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    // Destroys every object (OnDisable/OnDestroy run) and ends every routine.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine; Current() aborts with a log line when there is none.
    static Engine& Current();
    static Engine* TryCurrent();
    // Unique per engine made in the process (an address may be reused by a later engine).
    std::uint64_t serial() const { return serial_; }

    // Runs one frame of `dt` unscaled seconds (negative counts as 0).
    void Tick(double dt);
    // Runs one frame with dt measured on the clock since the previous frame (0 for the first).
    void Tick();

    // Ticks at the target frame rate (60 when it is -1 or 0) until quit is requested or
    // `maxFrames` frames have run; sleeps on the clock between frames. Returns the frames run.
    long Run(std::optional<long> maxFrames = std::nullopt);
    // Asks Run to stop after the current frame; the quit hooks run once, before Run returns (or at
    // once when no Run loop is active).
    void RequestQuit();
    bool quitRequested() const { return quitRequested_; }
    HookToken AddQuitHook(std::function<void()> hook);
    void RemoveQuitHook(HookToken token);

    // -1 (the default) means the platform's default rate, 60 frames per second.
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int rate) { targetFrameRate_ = rate; }
    int effectiveFrameRate() const { return targetFrameRate_ > 0 ? targetFrameRate_ : 60; }

    // Per-frame work of services: runs at the start of each Tick, before input events. Hooks may
    // add or remove hooks while running; a removed hook does not run again, an added one runs from
    // the next frame. Returns a token for RemoveFrameHook (0 for an empty function).
    HookToken AddFrameHook(std::function<void()> hook);
    void RemoveFrameHook(HookToken token);
    // Work in a given phase (Input, FixedStep, Update, LateUpdate, Render, EndOfFrame): runs after
    // that phase's components and routines. FrameStart is the same as AddFrameHook.
    HookToken AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(HookToken token);

    FramePhase phase() const { return phase_; }
    const TimeState& time() const { return time_; }
    TimeState& mutableTime() { return time_; }
    double realtimeSinceStartup() const;
    Clock& clock() const { return *clock_; }
    SceneManager& sceneManager() { return *scenes_; }
    RoutineScheduler& routines() { return *routines_; }

    // Live objects (including those pending destruction).
    size_t objectCount() const { return objectCount_; }

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend void Destroy(Object*, float);
    friend void DestroyImmediate(Object*);
    friend GameObject* Instantiate(const GameObject*, Transform*, bool);
    friend void DontDestroyOnLoad(Object*);

    struct Hook {
        HookToken token;
        FramePhase phase;
        // Shared, so that a running hook holds its own reference (it may remove itself) without
        // copying the function each frame.
        std::shared_ptr<const std::function<void()>> fn;
    };
    struct PendingInvoke {
        std::uint64_t token;
        Ref<Component> owner;
        double at;
        double repeat;
        long frame;  // the frame it was scheduled or last ran in
        bool ran;
        std::function<void()> action;
    };
    struct PendingDestroy {
        Ref<Object> object;
        double at;
    };

    void TickImpl(double dt, bool advanceOwnClock);
    GameObject* NewObject(std::string name, TransformKind kind, Scene* scene);
    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    void QueueStart(Component* c);
    // Awake (once) and OnEnable of a component on an object active in the hierarchy.
    void WakeComponent(Component* c);
    void DisableComponent(Component* c);
    void RunPendingStarts();
    void RunComponentHook(void (Component::*hook)(), bool Component::*skip);
    void RunHooks(FramePhase phase);
    void CompactHooks();
    void CompactComponents();
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void ScheduleDestroy(Object* object, double delay);
    void RunDeferredDestruction();
    // Brings components' lifecycle in line with a changed activeInHierarchy below `go`.
    void PropagateActive(GameObject* go);
    void RunQuitHooks();
    std::uint64_t AddInvoke(Component* owner, std::function<void()> action, double delay,
                            double repeat);
    void CancelInvokes(const Component* owner, std::uint64_t token);
    bool HasInvokes(const Component* owner) const;
    void RunInvokes();

    EngineOptions options_;
    std::shared_ptr<Clock> clock_;
    ManualClock* ownClock_ = nullptr;  // the default clock, advanced by Tick(dt)
    double clockStart_ = 0.0;
    double lastTickClock_ = -1.0;
    TimeState time_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<SceneManager> scenes_;

    std::vector<std::unique_ptr<GameObject>>
        objects_;  // slots may be null; objectIndex_ points here
    std::vector<int> freeObjectSlots_;
    size_t objectCount_ = 0;
    std::vector<Component*> components_;  // lifecycle list in add order; null slots are compacted
    std::vector<Component*> pendingStart_;
    bool componentsDirty_ = false;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<PendingInvoke> invokes_;
    // The components and children one PropagateActive call walks, one entry per depth of the
    // recursion (hooks may activate objects too), kept so that activation allocates nothing once
    // the lists have grown.
    struct ActiveWalk {
        std::vector<Ref<Component>> comps;
        std::vector<Ref<GameObject>> children;
    };
    std::vector<std::unique_ptr<ActiveWalk>> activeWalks_;
    size_t activeDepth_ = 0;
    std::uint64_t nextInvoke_ = 1;

    std::vector<Hook> hooks_;
    std::vector<Hook> quitHooks_;
    HookToken nextHook_ = 1;
    int hookDepth_ = 0;
    bool hooksDirty_ = false;

    FramePhase phase_ = FramePhase::Idle;
    int targetFrameRate_ = -1;
    std::uint64_t serial_ = 0;
    bool quitRequested_ = false;
    bool quitHooksRan_ = false;
    bool running_ = false;
    bool shuttingDown_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace Platform
