/*
 * Runs the frame loop and owns the scene objects, their lifecycle hooks, delayed calls and
 * destruction. A tick updates the times and then passes through the phases in a fixed order,
 * ending with destruction and the packing of the component list. Hooks may add, disable or destroy
 * things while a list is being walked, so walks use indices or weak Refs, removed entries are
 * first nulled or marked, and the lists are packed only after the walk. Scenes and parent
 * transforms merely point at objects; the slot table holds them.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "platform/core/RectTransform.h"
#include "platform/log/Log.h"
#include "platform/text/CompositeFormat.h"

namespace Platform {

namespace {

Engine* g_currentEngine = nullptr;
constexpr int kMaxFixedStepsPerFrame = 100;
// Rounding can leave a sum slightly below its target; without this margin the step or destruction
// would slip to a later frame.
constexpr double kTimeTolerance = 1e-9;
constexpr double kWaitTolerance = 1e-6;  // as routine waits

// Stops an exception at the single call. The frame code resets phase_ and hookDepth_ with plain
// statements, which an escaping exception would skip, leaving later ticks refused.
template <typename Fn>
void SafeCall(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("a callback threw an exception that is not a std::exception");
    }
}

// Lists parents before their children. Destruction runs hooks in this order and frees in the
// reverse one.
void CollectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children()) CollectTree(child->gameObject(), out);
}

}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    static std::atomic<std::uint64_t> s_serials{0};
    serial_ = ++s_serials;
    clock_ = options_.clock;
    if (!clock_) {
        auto own = std::make_shared<ManualClock>();
        // Set only when the engine made its own clock; TickImpl uses it to decide whether an
        // explicit step may move the clock.
        ownClock_ = own.get();
        clock_ = own;
    }
    clockStart_ = clock_->Now();
    routines_ =
        std::make_unique<RoutineScheduler>(time_, [this] { return realtimeSinceStartup(); });
    // Engines nest: the newest becomes current, and its destructor puts the previous one and its
    // scheduler back.
    previous_ = g_currentEngine;
    g_currentEngine = this;
    RoutineScheduler::SetCurrent(routines_.get());
    scenes_ = std::make_unique<SceneManager>();
}

Engine::~Engine() {
    shuttingDown_ = true;
    // Destroy every object, scene by scene, then anything left detached.
    for (int pass = 0; pass < 4 && objectCount_ > 0; ++pass) {
        // OnDestroy hooks may create new objects, so the sweep is repeated while any are left, but
        // at most four times so that hooks which keep creating cannot hold up shutdown forever.
        for (Scene* scene : scenes_->SearchOrder()) {
            auto roots = scene->GetRootGameObjects();
            for (GameObject* root : roots) DestroyObjectNow(root);
        }
        for (size_t i = 0; i < objects_.size(); ++i) {  // hooks may create objects meanwhile
            GameObject* go = objects_[i].get();
            if (go && !go->transform()->parent()) DestroyObjectNow(go);
        }
    }
    routines_.reset();
    scenes_.reset();
    objects_.clear();
    // The engine stays current until its objects are gone, so code run by their destruction can
    // still reach it.
    if (g_currentEngine == this) {
        g_currentEngine = previous_;
        RoutineScheduler::SetCurrent(previous_ ? previous_->routines_.get() : nullptr);
    }
}

Engine& Engine::Current() {
    // Code that may run without an engine has to use TryCurrent, since this ends the process.
    if (!g_currentEngine) {
        Debug::LogError("no engine is running");
        std::abort();
    }
    return *g_currentEngine;
}

Engine* Engine::TryCurrent() {
    return g_currentEngine;
}

double Engine::realtimeSinceStartup() const {
    return clock_->Now() - clockStart_;
}

// ---- frames -----------------------------------------------------------------------------------

void Engine::Tick() {
    const double now = clock_->Now();
    // A negative lastTickClock_ means no earlier reading to measure from, so the step is zero.
    TickImpl(lastTickClock_ < 0.0 ? 0.0 : now - lastTickClock_, false);
}

void Engine::Tick(double dt) {
    TickImpl(dt, true);
}

void Engine::TickImpl(double dt, bool advanceOwnClock) {
    // A hook that ticks again would re-enter lists that are being walked and move the times twice.
    if (phase_ != FramePhase::Idle) {
        Debug::LogError("Engine::Tick called from inside a frame: ignored");
        return;
    }
    // The negated comparison also catches NaN. A step of -0.5, NaN or infinity becomes 0, and the
    // frame still runs and is counted.
    if (!(dt > 0.0) || !std::isfinite(dt)) dt = 0.0;
    // Advanced before the reading below is stored. With the own clock at 2.0, Tick(0.5) moves it
    // to 2.5 and stores 2.5, so a following Tick() does not count that half second again.
    if (ownClock_ && advanceOwnClock) ownClock_->Advance(dt);
    lastTickClock_ = clock_->Now();

    time_.frameCount += 1;
    time_.unscaledDeltaTime = dt;
    // Only the scaled times follow timeScale: a step of 0.1 at scale 0.5 adds 0.05 to time and 0.1
    // to unscaledTime.
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;

    phase_ = FramePhase::FrameStart;
    scenes_->BeginFrame();
    RunHooks(FramePhase::FrameStart);

    phase_ = FramePhase::Input;
    RunHooks(FramePhase::Input);

    phase_ = FramePhase::FixedStep;
    // Time that does not fill a whole step is carried over. With a fixed step of 0.02 and a frame
    // of 0.05, two steps run and 0.01 stays for the next frame.
    time_.fixedAccumulator += time_.deltaTime;
    int steps = 0;
    while (time_.fixedDeltaTime > 0.0 &&
           time_.fixedAccumulator + kTimeTolerance >= time_.fixedDeltaTime) {
        if (++steps > kMaxFixedStepsPerFrame) {
            time_.fixedAccumulator = 0.0;  // a long stall: drop the backlog instead of spiralling
            break;
        }
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        // Done before each step, so a component woken during one fixed step can start before the
        // next one in the same frame.
        RunPendingStarts();
        time_.inFixedStep = true;
        RunComponentHook(&Component::FixedUpdate, &Component::skipFixedUpdate_);
        RunHooks(FramePhase::FixedStep);
        time_.inFixedStep = false;
    }
    // The tolerance can let a step take slightly more than was there; the tiny negative rest is
    // cleared.
    if (time_.fixedAccumulator < 0.0) time_.fixedAccumulator = 0.0;

    phase_ = FramePhase::Update;
    // Needed here as well, because a short frame may have no fixed step. Components queued by the
    // updates below wait for a later pass.
    RunPendingStarts();
    RunComponentHook(&Component::Update, &Component::skipUpdate_);
    RunHooks(FramePhase::Update);

    phase_ = FramePhase::Routines;
    // Due delayed calls run before the routines of the same frame.
    RunInvokes();
    routines_->RunFramePhase();

    phase_ = FramePhase::LateUpdate;
    RunComponentHook(&Component::LateUpdate, &Component::skipLateUpdate_);
    RunHooks(FramePhase::LateUpdate);

    phase_ = FramePhase::Render;
    RunHooks(FramePhase::Render);

    phase_ = FramePhase::EndOfFrame;
    routines_->RunEndOfFrame();
    RunHooks(FramePhase::EndOfFrame);

    phase_ = FramePhase::Destruction;
    // Deferred destruction comes last, so an object given to it stays usable through the earlier
    // phases. Packing the component list moves slots, which is only possible while no hook walk is
    // using indices.
    RunDeferredDestruction();
    CompactComponents();
    phase_ = FramePhase::Idle;
}

// Components added meanwhile wait for the next frame; destroyed ones leave a null slot.
void Engine::RunComponentHook(void (Component::*hook)(), bool Component::*skip) {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        // Read from the vector at each turn, since a hook may have grown it or nulled this slot.
        Component* c = components_[i];
        // The base version of a hook sets its skip flag on the first call, so a class without an
        // override is called once and then passed over.
        if (c && !(c->*skip) && c->started_ && c->enabled_ && !c->destroying_ &&
            c->gameObject_->activeInHierarchy_)
            SafeCall([c, hook] { (c->*hook)(); });
    }
}

long Engine::Run(std::optional<long> maxFrames) {
    running_ = true;
    long frames = 0;
    double next = clock_->Now();
    while (!quitRequested_ && (!maxFrames || frames < *maxFrames)) {
        Tick();
        ++frames;
        // Checked again so that no sleep follows the last frame.
        if (quitRequested_ || (maxFrames && frames >= *maxFrames)) break;
        // The target moves by whole frame periods from the start time, so small sleep errors do
        // not add up. At 50 frames per second the targets are 0.02, 0.04, 0.06 after the start.
        next += 1.0 / effectiveFrameRate();
        const double now = clock_->Now();
        if (next < now - 0.25) next = now;  // far behind (a stall): do not try to catch up
        clock_->SleepUntil(next);
    }
    running_ = false;
    if (quitRequested_) RunQuitHooks();
    return frames;
}

void Engine::RequestQuit() {
    quitRequested_ = true;
    // Inside Run the hooks wait until the loop has ended; without a loop nobody else would run
    // them, so they run at once.
    if (!running_) RunQuitHooks();
}

HookToken Engine::AddQuitHook(std::function<void()> hook) {
    if (!hook) return 0;
    const HookToken token = nextHook_++;
    // The phase is only a filler here, as quit hooks are kept in their own list and run without
    // looking at it.
    quitHooks_.push_back(
        {token, FramePhase::Idle, std::make_shared<const std::function<void()>>(std::move(hook))});
    return token;
}

void Engine::RemoveQuitHook(HookToken token) {
    std::erase_if(quitHooks_, [token](const Hook& h) { return h.token == token; });
}

void Engine::RunQuitHooks() {
    if (quitHooksRan_) return;
    // Set before the hooks run, so a hook that requests quitting again does not start a second
    // round.
    quitHooksRan_ = true;
    // Hooks may add or remove quit hooks while running. The copy fixes the set: one removed
    // meanwhile still runs, one added does not.
    auto hooks = quitHooks_;
    for (auto& h : hooks) SafeCall(*h.fn);
}

// ---- delayed calls ----------------------------------------------------------------------------

std::uint64_t Engine::AddInvoke(Component* owner, std::function<void()> action, double delay,
                                double repeat) {
    // Token 0 marks a dead entry, so it can also report that nothing was scheduled.
    if (!action || !owner) return 0;
    const std::uint64_t token = nextInvoke_++;
    // The due time is in scaled time. The frame number is stored too, so that even a zero delay
    // waits for a later frame.
    invokes_.push_back({token, Ref<Component>(owner), time_.time + delay, repeat, time_.frameCount,
                        false, std::move(action)});
    return token;
}

void Engine::CancelInvokes(const Component* owner, std::uint64_t token) {
    for (auto& inv : invokes_) {
        // Entries are only marked, because a running action may cancel calls while RunInvokes
        // walks the vector. Clearing the action frees what it captured right away; the pass runs a
        // copy, so an action may cancel itself.
        if (inv.owner.get() == owner && (token == 0 || inv.token == token)) {
            inv.token = 0;  // dropped by the next pass
            inv.action = nullptr;
        }
    }
}

bool Engine::HasInvokes(const Component* owner) const {
    for (const auto& inv : invokes_)
        if (inv.token != 0 && inv.owner.get() == owner) return true;
    return false;
}

void Engine::RunInvokes() {
    if (invokes_.empty()) return;
    // Calls added by the actions below lie past this count and are left for the next frame.
    const size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        PendingInvoke& inv = invokes_[i];
        // A call whose component is gone is dropped without running.
        if (inv.token == 0 || !inv.owner) {
            inv.token = 0;
            continue;
        }
        // A call made in frame 10 with no delay runs in frame 11 at the earliest.
        if (time_.frameCount <= inv.frame || time_.time < inv.at - kWaitTolerance) continue;
        auto action = inv.action;  // the vector may grow while it runs: `inv` is not used after
        // With a repeat of 1, a first call run at 2.3 sets the next to 3.3. If that one runs at
        // 3.4, the following is due at 4.3, so lateness does not build up. If it runs only at 6.0,
        // then 4.3 is already past and the next is due at 7.0.
        if (inv.repeat > 0.0) {
            // The first call sets the grid: later ones every `repeat` seconds after it.
            inv.at = inv.ran ? inv.at + inv.repeat : time_.time + inv.repeat;
            inv.ran = true;
            if (inv.at < time_.time) inv.at = time_.time + inv.repeat;  // fell behind: no burst
            inv.frame = time_.frameCount;
        } else {
            // Marked before the action runs, so inside its own action a single call no longer
            // counts as pending, and the action may schedule a new one.
            inv.token = 0;
        }
        SafeCall(action);
    }
    std::erase_if(invokes_, [](const PendingInvoke& inv) { return inv.token == 0; });
}

// ---- hooks ------------------------------------------------------------------------------------

HookToken Engine::AddFrameHook(std::function<void()> hook) {
    return AddPhaseHook(FramePhase::FrameStart, std::move(hook));
}
void Engine::RemoveFrameHook(HookToken token) {
    RemovePhaseHook(token);
}

HookToken Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    if (!hook) return 0;
    const HookToken token = nextHook_++;
    hooks_.push_back(
        {token, phase, std::make_shared<const std::function<void()>>(std::move(hook))});
    return token;
}

void Engine::RemovePhaseHook(HookToken token) {
    // Removed hooks carry token 0 until they are packed away, so 0 must not be searched for.
    if (token == 0) return;
    for (auto& h : hooks_) {
        if (h.token == token) {
            h.token = 0;
            h.fn = nullptr;
            hooksDirty_ = true;
        }
    }
    // Does nothing while hooks are running; the outermost RunHooks packs the list afterwards.
    CompactHooks();
}

void Engine::RunHooks(FramePhase phase) {
    ++hookDepth_;
    // Hooks added by a running hook are not called in this round. The others run in the order they
    // were added.
    const size_t n = hooks_.size();
    for (size_t i = 0; i < n; ++i) {
        if (hooks_[i].token == 0 || hooks_[i].phase != phase) continue;
        const auto fn = hooks_[i].fn;  // the hook may remove itself
        SafeCall(*fn);
    }
    --hookDepth_;
    CompactHooks();
}

void Engine::CompactHooks() {
    // Erasing during a walk would shift the indices that RunHooks is using, so packing waits for
    // depth 0.
    if (!hooksDirty_ || hookDepth_ > 0) return;
    std::erase_if(hooks_, [](const Hook& h) { return h.token == 0; });
    hooksDirty_ = false;
}

// ---- objects and components -------------------------------------------------------------------

GameObject* Engine::NewObject(std::string name, TransformKind kind, Scene* scene) {
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    std::unique_ptr<Transform> transform(kind == TransformKind::Rect
                                             ? static_cast<Transform*>(new RectTransform())
                                             : new Transform());
    transform->gameObject_ = raw;
    raw->transform_ = transform.get();
    // The transform is component 0, and Instantiate relies on that. It is not registered, so its
    // list index stays -1 and the lifecycle code passes it over.
    raw->components_.push_back(std::move(transform));
    int slot;
    // Slots of freed objects are reused, last freed first, so the table grows only when none is
    // free.
    if (!freeObjectSlots_.empty()) {
        slot = freeObjectSlots_.back();
        freeObjectSlots_.pop_back();
        objects_[slot] = std::move(go);
    } else {
        slot = static_cast<int>(objects_.size());
        objects_.push_back(std::move(go));
    }
    raw->objectIndex_ = slot;
    ++objectCount_;
    // The scene manager may have no scene to offer; the object then belongs to none and is held by
    // the slot table alone.
    if (scene == nullptr) scene = scenes_->SceneForNewObject();
    if (scene) {
        raw->scene_ = scene;
        scene->roots_.push_back(raw);
    }
    // A new object has no parent yet, so its own flag decides.
    raw->activeInHierarchy_ = raw->activeSelf_;
    return raw;
}

void Engine::RegisterComponent(Component* c) {
    c->listIndex_ = static_cast<int>(components_.size());
    components_.push_back(c);
}

void Engine::UnregisterComponent(Component* c) {
    // The slot must still hold this component. It is nulled instead of erased, so the indices
    // stored in other components and any running walk stay valid.
    if (c->listIndex_ >= 0 && c->listIndex_ < static_cast<int>(components_.size()) &&
        components_[c->listIndex_] == c) {
        components_[c->listIndex_] = nullptr;
        componentsDirty_ = true;
    }
    c->listIndex_ = -1;
    // A component destroyed before its first Start must not stay queued: the queue holds plain
    // pointers, and the next frame would read the freed component.
    if (c->startQueued_) {
        std::erase(pendingStart_, c);
        c->startQueued_ = false;
    }
}

void Engine::CompactComponents() {
    if (!componentsDirty_) return;
    size_t out = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c) continue;
        // Order is kept and the stored index follows the move: in A, null, B the component B goes
        // from slot 2 to slot 1.
        c->listIndex_ = static_cast<int>(out);
        components_[out++] = c;
    }
    components_.resize(out);
    componentsDirty_ = false;
}

void Engine::QueueStart(Component* c) {
    // Start runs once, and a component switched off and on before it must not be queued twice.
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStart_.push_back(c);
}

void Engine::RunPendingStarts() {
    if (pendingStart_.empty()) return;
    // The queue is emptied first, so components woken by a Start go into a fresh queue for the
    // next pass.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    // Refs are needed because one Start may destroy a component further down this list, which is
    // no longer in the queue that UnregisterComponent cleans.
    std::vector<Ref<Component>> refs(pending.begin(), pending.end());  // every one still alive
    for (auto& ref : refs) {
        Component* c = ref.get();
        if (!c) continue;
        // Cleared even if the component is skipped below; waking it later queues it again.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        // Set before the call, so a component that re-enables itself inside Start is not queued
        // again.
        c->started_ = true;
        SafeCall([c] { c->Start(); });
    }
}

// Takes a component through whatever it still lacks of Awake, OnEnable and the queue for Start.
// Each flag is set before its hook runs, so a hook that leads back here does not run twice.
void Engine::WakeComponent(Component* c) {
    if (c->listIndex_ < 0 || c->destroying_) return;  // transforms have no lifecycle
    Ref<Component> ref(c);
    if (!c->awoken_) {
        c->awoken_ = true;
        SafeCall([c] { c->Awake(); });
        // Awake may have destroyed the component or deactivated its object. In the second case
        // OnEnable waits for the next activation.
        if (!ref || !c->gameObject_->activeInHierarchy_) return;
    }
    if (c->enabled_ && !c->enableCalled_) {
        c->enableCalled_ = true;
        SafeCall([c] { c->OnEnable(); });
        if (!ref) return;
    }
    // Tested again because OnEnable may have disabled the component.
    if (c->enabled_) QueueStart(c);
}

void Engine::DisableComponent(Component* c) {
    // Pairs the hooks: without an earlier OnEnable there is no OnDisable. Callers may therefore
    // call this freely during destruction.
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    SafeCall([c] { c->OnDisable(); });
}

// Recomputes whether an object is active in the hierarchy and, on a change, wakes or disables its
// components before going on to the children. Hooks can change the tree during the walk, so both
// lists are snapshots of Refs and the state is checked again between calls.
void Engine::PropagateActive(GameObject* go) {
    if (!go || go->destroying_) return;
    const Transform* parent = go->transform_->parent_;
    const bool parentActive = parent ? parent->gameObject_->activeInHierarchy_ : true;
    const bool now = go->activeSelf_ && parentActive;
    // Children depend on this value alone from above, so when it is unchanged nothing below can
    // change either.
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    Ref<GameObject> self(go);
    // Each recursion depth reuses its own pair of vectors, which saves allocations. They sit
    // behind pointers, so the reference taken below stays valid when a deeper call makes
    // activeWalks_ grow.
    if (activeWalks_.size() <= activeDepth_) activeWalks_.push_back(std::make_unique<ActiveWalk>());
    ActiveWalk& walk = *activeWalks_[activeDepth_];
    // Clears the lists and gives the depth back on the early returns as well.
    struct Depth {
        Engine& engine;
        ActiveWalk& walk;
        ~Depth() {
            walk.comps.clear();
            walk.children.clear();
            --engine.activeDepth_;
        }
    } depth{*this, walk};
    ++activeDepth_;
    std::vector<Ref<Component>>& comps = walk.comps;
    for (auto& c : go->components_) comps.emplace_back(c.get());
    for (auto& ref : comps) {
        Component* c = ref.get();
        if (!c || c->listIndex_ < 0) continue;
        if (now) {
            WakeComponent(c);
        } else {
            DisableComponent(c);
            // OnDisable may have destroyed the component, so the Ref is asked first.
            if (ref) c->StopAllRoutines();
        }
        if (!self || go->activeInHierarchy_ != now)
            return;  // a hook changed the tree: it propagated itself
    }
    std::vector<Ref<GameObject>>& children = walk.children;
    // Taken after the component hooks, so children they attached are included.
    for (Transform* child : go->transform_->children_) children.emplace_back(child->gameObject_);
    for (auto& child : children) {
        if (!self || go->activeInHierarchy_ != now) return;
        if (GameObject* c = child.get()) PropagateActive(c);
    }
}

void Engine::ScheduleDestroy(Object* object, double delay) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->destroying_) return;
        // Only destruction without delay is flagged at once; a delayed one can still be far off.
        // The delay counts in scaled time.
        if (delay <= 0.0) go->pendingDestroy_ = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->destroying_) return;
        if (delay <= 0.0) c->pendingDestroy_ = true;
    }
    pendingDestroy_.push_back({Ref<Object>(object), time_.time + delay});
}

void Engine::RunDeferredDestruction() {
    // OnDestroy hooks may schedule more destruction, which is handled in the same frame by another
    // round. The limit of 64 stops hooks that keep scheduling; what is left waits for the next
    // frame.
    for (int round = 0; round < 64 && !pendingDestroy_.empty(); ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pendingDestroy_) {
            if (!p.object) continue;
            if (p.at <= time_.time + kTimeTolerance)
                due.push_back(std::move(p));
            else
                later.push_back(std::move(p));
        }
        // Stored before anything is destroyed, because the hooks append to this list.
        pendingDestroy_ = std::move(later);
        if (due.empty()) break;
        for (auto& p : due) {
            Object* o = p.object.get();
            // An earlier entry may have taken this one along, such as a child destroyed with its
            // parent.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyObjectNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

void Engine::DestroyComponentNow(Component* c) {
    // Transforms have index -1 and cannot be destroyed alone; they go with their object.
    if (!c || c->destroying_ || c->listIndex_ < 0) return;
    // Set before the hooks, so a hook that destroys the same component again returns at once and
    // the component counts as inactive.
    c->destroying_ = true;
    DisableComponent(c);
    c->StopAllRoutines();
    if (c->awoken_) SafeCall([c] { c->OnDestroy(); });
    c->StopAllRoutines();  // routines started by the hooks
    UnregisterComponent(c);
    c->MarkDead();
    GameObject* go = c->gameObject_;
    auto& list = go->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            // Taken out of the list before it is freed, so its destructor runs with the list
            // already in order.
            auto owned = std::move(*it);
            list.erase(it);
            break;  // `owned` frees the component here
        }
    }
}

void Engine::DestroyObjectNow(GameObject* go) {
    if (!go || go->destroying_) return;
    std::vector<GameObject*> tree;
    CollectTree(go, tree);
    // Parts already being destroyed belong to an outer call, which finishes them.
    std::erase_if(tree, [](GameObject* g) { return g->destroying_; });
    // The whole tree is marked before the first hook, so a hook that destroys one of these objects
    // returns without freeing something this walk still points to.
    for (GameObject* g : tree) g->destroying_ = true;

    // OnDisable for everything enabled, then OnDestroy, parents before children.
    for (GameObject* g : tree) {
        g->activeInHierarchy_ = false;
        // Walked by index because a hook may change this list.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->listIndex_ < 0) continue;
            DisableComponent(c);
            c->StopAllRoutines();
        }
    }
    // A separate pass, so OnDisable has gone through the whole tree before the first OnDestroy.
    for (GameObject* g : tree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->listIndex_ < 0 || c->destroying_) continue;
            c->destroying_ = true;
            if (c->awoken_) SafeCall([c] { c->OnDestroy(); });
            c->StopAllRoutines();
        }
    }

    // Release, children first: everything that was in the tree when destruction began, and
    // whatever the hooks moved under a dying object.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* g = *it;
        for (size_t i = 0; i < g->transform_->children_.size();) {
            GameObject* child = g->transform_->children_[i]->gameObject_;
            if (!child->destroying_) {
                DestroyObjectNow(child);  // added during the hooks
                // The index stays, since destroying the child has taken it out of this list and
                // the next child now has its place.
                continue;
            }
            ++i;
        }
        g->transform_->RemoveFromParentList();
        for (auto& c : g->components_) {
            // Also reaches the transform, which the hook passes left out.
            c->destroying_ = true;
            UnregisterComponent(c.get());
            c->MarkDead();
        }
        g->MarkDead();
        const int slot = g->objectIndex_;
        --objectCount_;
        if (slot >= 0 && slot < static_cast<int>(objects_.size()) && objects_[slot].get() == g) {
            auto owned = std::move(objects_[slot]);
            // The slot is already empty and can be reused by NewObject.
            freeObjectSlots_.push_back(slot);
            // children_ lists of dead objects are no longer read; the owned object frees here
        }
    }
}

// ---- Instantiate ------------------------------------------------------------------------------

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original || !original->alive() || original->destroying_) return nullptr;
    Engine& engine = Engine::Current();
    CloneMap map;
    std::vector<Component*> cloned;

    // Copies the tree detached (no scene, inactive in the hierarchy, no hooks yet).
    std::function<GameObject*(const GameObject*, Transform*)> copyNode =
        [&](const GameObject* src, Transform* parentCopy) -> GameObject* {
        const TransformKind kind =
            src->rectTransform() ? TransformKind::Rect : TransformKind::Plain;
        GameObject* dst = engine.NewObject(src->name_, kind, nullptr);
        // NewObject has placed the copy in a scene; copied children must hang under their parent
        // only, and the root gets its place at the end.
        dst->transform_->RemoveFromParentList();
        // NewObject sets this from the object's own flag. It must be false here, or the final
        // PropagateActive would see no change and wake nothing.
        dst->activeInHierarchy_ = false;
        dst->activeSelf_ = src->activeSelf_;
        dst->layer_ = src->layer_;
        dst->tag_ = src->tag_;
        dst->transform_->CopyLocalFrom(*src->transform_);
        map.Add(src, dst);
        map.Add(src->transform_, dst->transform_);
        // Starts at 1 because component 0 is the transform, which exists already and had its
        // values copied above.
        for (size_t i = 1; i < src->components_.size(); ++i) {
            const Component* c = src->components_[i].get();
            if (c->destroying_) continue;
            if (!c->cloner_) {
                Debug::LogWarning(
                    Format("a component of \"{0}\" cannot be copied and is left out of the copy",
                           src->name_));
                continue;
            }
            std::unique_ptr<Component> copy = c->cloner_(*c);
            Component* raw = copy.get();
            raw->gameObject_ = dst;
            // The copy constructor does not carry this over; without it the copy could not be
            // copied in turn.
            raw->cloner_ = c->cloner_;
            dst->components_.push_back(std::move(copy));
            // Gives the copy a list index, without which the lifecycle code would ignore it.
            engine.RegisterComponent(raw);
            map.Add(c, raw);
            cloned.push_back(raw);
        }
        if (parentCopy) {
            dst->transform_->parent_ = parentCopy;
            parentCopy->children_.push_back(dst->transform_);
        }
        for (Transform* child : src->transform_->children_)
            copyNode(child->gameObject_, dst->transform_);
        return dst;
    };

    GameObject* root = copyNode(original, nullptr);
    root->name_ = original->name_ + "(Clone)";
    Transform* rt = root->transform_;
    // Attached only after the whole tree is copied, so a parent that lies inside the original does
    // not make the copying walk into its own result.
    if (parent && parent->gameObject_ && !parent->gameObject_->destroying_) {
        rt->parent_ = parent;
        parent->children_.push_back(rt);
        rt->MarkChanged();
        // Without this, the copied local values simply apply under the new parent.
        if (worldPositionStays) {
            rt->SetPosition(original->transform_->position());
            rt->SetRotation(original->transform_->rotation());
        }
    } else {
        Scene* scene = engine.scenes_->SceneForNewObject();
        root->scene_ = scene;
        if (scene) scene->roots_.push_back(root);
        // The copy becomes a root, while its local values were relative to the original's parent.
        // With an unrotated, unscaled parent at x = 10 and a local x of 2, the copy has to move
        // from 2 to 12 to match.
        if (original->transform_->parent_) {
            rt->SetPosition(original->transform_->position());
            rt->SetRotation(original->transform_->rotation());
            rt->SetLocalScale(original->transform_->lossyScale());
        }
    }
    // OnCloned runs once the map is complete and before any Awake, so references already point
    // into the copy when the lifecycle begins.
    std::vector<Ref<Component>> refs(cloned.begin(), cloned.end());
    for (auto& ref : refs)
        if (Component* c = ref.get()) SafeCall([&] { c->OnCloned(map); });
    Ref<GameObject> result(root);
    // Wakes the copy as the last step, if it is active. Awake or OnEnable may destroy it, and the
    // Ref then makes the result null.
    engine.PropagateActive(root);
    return result.get();
}

}  // namespace Platform
