// Frame order, time, lifecycle hooks, destruction and weak references of the engine core.
#include "platform/core/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/text/CompositeFormat.h"

namespace Platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Points at the running fixture's log and is null outside EngineTest, so components used in the
// plain TEST cases below can call Note without recording anything.
std::vector<std::string>* g_log = nullptr;
void Note(const std::string& s) {
    if (g_log) g_log->push_back(s);
}

// Records every hook with its object's name.
class Probe : public Component {
  public:
    Probe() = default;
    Probe(const Probe&) = default;
    void Awake() override { Note("awake " + name()); }
    void OnEnable() override { Note("enable " + name()); }
    void Start() override { Note("start " + name()); }
    // The per-frame hooks stay silent unless recordFrames is set, so tests about awake, enable and
    // destroy can match the whole log exactly however many frames they tick.
    void FixedUpdate() override {
        if (recordFrames) Note("fixed " + name());
    }
    void Update() override {
        if (recordFrames) Note("update " + name());
    }
    void LateUpdate() override {
        if (recordFrames) Note("late " + name());
    }
    void OnDisable() override { Note("disable " + name()); }
    void OnDestroy() override { Note("destroy " + name()); }
    bool recordFrames = false;
};

// Clears g_log in the destructor body, which runs before the members are destroyed, so the
// engine's shutdown hooks add nothing to the log. The log is declared before the engine and
// therefore outlives it.
class EngineTest : public ::testing::Test {
  protected:
    EngineTest() { g_log = &log; }
    ~EngineTest() override { g_log = nullptr; }
    std::vector<std::string> log;
    Engine engine;
};

TEST_F(EngineTest, OneFrameRunsItsPhasesInTheFixedOrder) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>()->recordFrames = true;
    engine.Tick(0.0);  // wakes and starts; no fixed step at dt 0
    // Drops the awake, enable and start entries so that the expectations below see only whole
    // frames.
    log.clear();

    class Destroyed : public Component {
        void OnDestroy() override { Note("deferred destruction"); }
    };
    // Not a Probe, so creating and waking it leaves no entry; only its OnDestroy is seen.
    auto* doomed = GameObject::Create("doomed")->AddComponent<Destroyed>();
    engine.AddFrameHook([] { Note("frame hook"); });
    engine.AddPhaseHook(FramePhase::Input, [] { Note("input"); });
    engine.AddPhaseHook(FramePhase::LateUpdate, [] { Note("late hook"); });
    engine.AddPhaseHook(FramePhase::EndOfFrame, [] { Note("end hook"); });
    // The closure needs a name that lives to the end of the test: the coroutine reads its captures
    // through the closure after each suspension, and a temporary closure would be gone by then.
    auto routine = [&]() -> Routine {
        co_await NextFrame();
        Note("routine");
        // Called in the routines phase, this only marks the object. OnDestroy comes in the last
        // phase, which is why its entry follows both the end-of-frame routine and the end hook.
        Destroy(doomed->gameObject());
        co_await WaitForEndOfFrame();
        Note("end of frame");
    };
    go->GetComponent<Probe>()->StartRoutine(routine());

    engine.Tick(0.045);  // two fixed steps of 0.02, 0.005 carried over
    EXPECT_THAT(log, ElementsAre("frame hook", "input", "fixed a", "fixed a", "update a", "routine",
                                 "late a", "late hook", "end of frame", "end hook",
                                 "deferred destruction"));
    log.clear();
    // The routine has finished and the doomed object is gone, so their entries are missing, while
    // the hooks run again because they stay registered until removed.
    engine.Tick(0.015);  // 0.005 + 0.015 = one more step
    EXPECT_THAT(log, ElementsAre("frame hook", "input", "fixed a", "update a", "late a",
                                 "late hook", "end hook"));
}

TEST_F(EngineTest, TimeAdvancesPerFrameWithScaleAndCount) {
    EXPECT_EQ(Time::frameCount(), 0);
    engine.Tick(0.5);
    Time::SetTimeScale(2.0f);
    // The scale applies to this frame only, not to the earlier one: 0.25 * 2 gives a deltaTime of
    // 0.5, and time is 0.5 + 0.5 = 1.0, while unscaled time is 0.5 + 0.25 = 0.75.
    engine.Tick(0.25);
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.75f);
    // No clock was passed in, so the engine's own manual clock moves by each dt and real time
    // equals unscaled time.
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.75f);
    // A negative scale is stored as 0, so time can stop but not run backwards.
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    engine.Tick(-1.0);  // a negative dt counts as 0
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.75f);
}

TEST(EngineClock, AnInjectedClockGivesRealTimeAndRunPacesFrames) {
    auto clock = std::make_shared<ManualClock>(100.0);
    // Real time counts from the clock's reading at construction, so the starting value of 100 does
    // not show: after the advance it is 100.3 - 100 = 0.3.
    Engine engine({clock});
    clock->Advance(0.3);
    engine.Tick(0.1);  // dt is what the caller says; real time is the clock's
    EXPECT_NEAR(engine.realtimeSinceStartup(), 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(engine.time().unscaledTime, 0.1);

    engine.SetTargetFrameRate(-1);
    const double before = clock->Now();
    // Six frames have five gaps between them, and the manual clock moves forward by each sleep
    // instead of waiting, so the clock gains 5/60 s and the test takes no real time.
    EXPECT_EQ(engine.Run(6), 6);
    EXPECT_NEAR(clock->Now() - before, 5.0 / 60.0, 1e-9);  // slept between frames at 60 per second
    EXPECT_NEAR(engine.time().unscaledDeltaTime, 1.0 / 60.0, 1e-9);
}

TEST(EngineQuit, QuitStopsRunAfterTheFrameAndRunsQuitHooksOnce) {
    Engine engine;
    int quits = 0;
    engine.AddQuitHook([&] { ++quits; });
    engine.AddFrameHook([&] {
        // Time advances before the frame hooks, so the count is already 3 inside the third frame.
        // That frame still completes, and Run returns 3.
        if (Time::frameCount() == 3) engine.RequestQuit();
    });
    EXPECT_EQ(engine.Run(), 3);
    EXPECT_EQ(quits, 1);
    // With no Run loop active a request would run the quit hooks at once, but they have already
    // run, so the count stays at 1.
    engine.RequestQuit();
    EXPECT_EQ(quits, 1);
}

TEST_F(EngineTest, HooksCanBeRemovedEvenWhileRunning) {
    int a = 0, b = 0;
    // Declared ahead of both hooks and captured by reference, because the first hook needs a token
    // that exists only after the second has been added.
    HookToken tb = 0;
    const HookToken ta = engine.AddFrameHook([&] {
        ++a;
        engine.RemoveFrameHook(tb);
    });
    tb = engine.AddFrameHook([&] { ++b; });
    // Hooks run in add order, so the first removes the second before its turn in the same frame,
    // and b stays 0.
    engine.Tick(0.1);
    engine.RemoveFrameHook(ta);
    engine.Tick(0.1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(EngineTest, LifecycleHooksFollowActivationAndEnabling) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c");
    // The child goes under the inactive parent before it gets its component; a component added to
    // an active object would wake immediately.
    child->transform()->SetParent(parent->transform());
    auto* probe = child->AddComponent<Probe>();
    EXPECT_THAT(log, IsEmpty());  // inactive in the hierarchy: not even Awake

    parent->SetActive(true);
    EXPECT_THAT(log, ElementsAre("awake c", "enable c"));
    // Activation runs Awake and OnEnable on the spot, whereas Start is queued until the next
    // frame.
    engine.Tick(0.01);
    EXPECT_THAT(log, ElementsAre("awake c", "enable c", "start c"));
    log.clear();

    // Only real changes of "enabled and active in the hierarchy" reach the hooks. This first call
    // gives "disable c", reactivating the child gives "enable c", and deactivating the parent
    // gives the last "disable c"; the other calls change nothing.
    probe->SetEnabled(false);
    probe->SetEnabled(false);
    child->SetActive(false);  // already disabled: no second OnDisable
    probe->SetEnabled(true);  // object inactive: nothing yet
    child->SetActive(true);
    parent->SetActive(false);
    // Start has run once already, so enabling the component again does not queue another one.
    engine.Tick(0.01);
    EXPECT_THAT(log, ElementsAre("disable c", "enable c", "disable c"));
    log.clear();

    // The probe is already disabled through its parent, so destruction goes straight to OnDestroy
    // without a second OnDisable.
    DestroyImmediate(parent);
    EXPECT_THAT(log, ElementsAre("destroy c"));
}

// Activation walks the tree with lists kept per depth; an OnEnable that activates another tree
// walks it inside the first walk, which then goes on with its own children.
class ActivatesOnEnable : public Probe {
  public:
    ActivatesOnEnable() = default;
    ActivatesOnEnable(const ActivatesOnEnable&) = default;
    Ref<GameObject> other;
    // The base call comes first so that "enable a" is logged before anything from the other tree.
    // An empty reference simply activates nothing.
    void OnEnable() override {
        Probe::OnEnable();
        if (GameObject* go = other.get()) go->SetActive(true);
    }
};

TEST_F(EngineTest, AnActivationInsideAnActivationWalksBothTrees) {
    // Deactivates the root before any component is added, so building a tree runs no hooks and
    // Awake is left for the first activation.
    auto tree = [](const char* root, const char* child) {
        GameObject* r = GameObject::Create(root);
        r->SetActive(false);
        GameObject* c = GameObject::Create(child);
        c->transform()->SetParent(r->transform());
        c->AddComponent<Probe>();
        return r;
    };
    GameObject* a = tree("a", "a1");
    GameObject* b = tree("b", "b1");
    a->AddComponent<ActivatesOnEnable>()->other = Ref<GameObject>(b);
    b->AddComponent<Probe>();
    for (int round = 0; round < 2; ++round) {  // the second walk reuses the kept lists
        log.clear();
        a->SetActive(true);
        // Order is checked in the first round only, since Awake runs once per component and the
        // second round would log just the enables. Tree b is finished completely between "enable
        // a" and "awake a1".
        if (round == 0)
            EXPECT_THAT(log, ElementsAre("awake a", "enable a", "awake b", "enable b", "awake b1",
                                         "enable b1", "awake a1", "enable a1"));
        EXPECT_TRUE(a->transform()->GetChild(0)->gameObject()->activeInHierarchy());
        EXPECT_TRUE(b->transform()->GetChild(0)->gameObject()->activeInHierarchy());
        a->SetActive(false);
        b->SetActive(false);
    }
}

TEST_F(EngineTest, StartRunsBeforeTheFirstUpdateAndComponentsAddedInUpdateStartNextFrame) {
    class Spawner : public Component {
        void Update() override {
            // Spawns once; without this guard each frame would add another object and the second
            // expectation would fail.
            if (spawned) return;
            spawned = true;
            auto* p = GameObject::Create("late")->AddComponent<Probe>();
            p->recordFrames = true;
        }
        bool spawned = false;
    };
    GameObject::Create("s")->AddComponent<Spawner>();
    // The new object is active, so it wakes inside AddComponent, but it is not started yet and
    // therefore gets neither Update nor LateUpdate in this frame. The two ticks total 0.01 s, less
    // than one fixed step, so no "fixed late" appears.
    engine.Tick(0.005);
    EXPECT_THAT(log, ElementsAre("awake late", "enable late"));
    engine.Tick(0.005);
    EXPECT_THAT(log,
                ElementsAre("awake late", "enable late", "start late", "update late", "late late"));
}

TEST_F(EngineTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    LogCapture capture;
    class Thrower : public Component {
        void Update() override { throw std::runtime_error("update failed"); }
    };
    GameObject::Create("t")->AddComponent<Thrower>();
    // Added after the throwing component and so updated after it; its entry proves that the update
    // loop continued past the exception.
    GameObject::Create("after")->AddComponent<Probe>()->recordFrames = true;
    engine.Tick(0.01);
    EXPECT_TRUE(capture.Has(LogLevel::Exception, "update failed"));
    EXPECT_THAT(log, ::testing::Contains("update after"));
}

TEST_F(EngineTest, DestroyWaitsForTheEndOfTheFrameAndRefsThenReadEmpty) {
    GameObject* go = GameObject::Create("x");
    auto* probe = go->AddComponent<Probe>();
    GameObject* child = GameObject::Create("y");
    child->transform()->SetParent(go->transform());
    Ref<GameObject> ref(go);
    Ref<Probe> probeRef(probe);
    Ref<GameObject> childRef(child);
    engine.Tick(0.01);
    log.clear();

    // Destroy only marks the object. References stay valid and both objects are still counted
    // until the destruction phase of the next tick, which takes the child along with its parent.
    Destroy(go);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(go->isPendingDestroy());
    EXPECT_EQ(engine.objectCount(), 2u);
    engine.Tick(0.01);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(engine.objectCount(), 0u);
    EXPECT_THAT(log, ElementsAre("disable x", "destroy x"));
}

TEST_F(EngineTest, DestroyWithDelayAndDestroyingOneComponent) {
    GameObject* go = GameObject::Create("x");
    auto* probe = go->AddComponent<Probe>();
    Ref<GameObject> ref(go);
    // Removes the component alone at the end of the frame; the object and its other components
    // remain.
    Destroy(probe);
    engine.Tick(0.1);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(ref);

    // The delay is checked once per frame: 0.1 and 0.2 are still short of 0.25, and the third tick
    // reaches 0.3, so the object goes at the end of that frame.
    Destroy(go, 0.25f);
    engine.Tick(0.1);
    engine.Tick(0.1);
    EXPECT_TRUE(ref);
    engine.Tick(0.1);
    EXPECT_FALSE(ref);

    LogCapture capture;
    GameObject* other = GameObject::Create("o");
    // Destroying a Transform on its own is reported as an error, exactly one per call.
    Destroy(other->transform());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

TEST_F(EngineTest, ComponentLookupsInChildrenAndParents) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->transform()->SetParent(root->transform());
    b->transform()->SetParent(a->transform());
    auto* pb = b->AddComponent<Probe>();
    auto* proot = root->AddComponent<Probe>();
    // This hides b as well, because lookups test activity in the whole hierarchy and not just the
    // object's own flag.
    a->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<Probe>(), proot);
    EXPECT_EQ(a->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Probe>(true), pb);
    EXPECT_THAT(root->GetComponentsInChildren<Probe>(), ElementsAre(proot));
    // Results follow the tree, parent before child, and not the order of adding: pb was added
    // first but comes second.
    EXPECT_THAT(root->GetComponentsInChildren<Probe>(true), ElementsAre(proot, pb));
    EXPECT_EQ(b->GetComponentInParent<Probe>(), proot);  // b and a are inactive in the hierarchy
    EXPECT_EQ(b->GetComponentInParent<Probe>(true), pb);
    EXPECT_EQ(pb->GetComponentInParent<Transform>(true), b->transform());
    a->SetActive(true);
    EXPECT_EQ(b->GetComponentInParent<Probe>(), pb);
    DestroyImmediate(pb);
    EXPECT_EQ(b->GetComponentInParent<Probe>(), proot);
}

TEST_F(EngineTest, InstantiateCopiesTheTreeAndRemapsReferencesInsideIt) {
    class Link : public Component {
      public:
        Ref<GameObject> target;
        int value = 0;
        // Copying a component copies its reference as it stands. The map then swaps a target
        // inside the cloned tree for its copy and leaves a target outside the tree unchanged.
        void OnCloned(const CloneMap& map) override { target = map.Map(target); }
    };
    GameObject* outside = GameObject::Create("outside");
    GameObject* tpl = GameObject::Create("tpl");
    tpl->SetLayer(5);
    tpl->SetTag("Card");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(tpl->transform());
    child->transform()->SetLocalPosition({1, 2, 3});
    auto* inner = tpl->AddComponent<Link>();
    inner->target = child;
    inner->value = 7;
    auto* outer = child->AddComponent<Link>();
    outer->target = outside;
    // The copy takes over the inactive state, so it is created without being activated.
    tpl->SetActive(false);

    GameObject* copy = Instantiate(tpl);
    ASSERT_NE(copy, nullptr);
    // Only the root of the copy gets the suffix; objects below it keep their names.
    EXPECT_EQ(copy->name(), "tpl(Clone)");
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_TRUE(copy->CompareTag("Card"));
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* childCopy = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(childCopy->name(), "child");
    EXPECT_EQ(childCopy->transform()->localPosition(), glm::vec3(1, 2, 3));
    auto* innerCopy = copy->GetComponent<Link>();
    ASSERT_NE(innerCopy, nullptr);
    EXPECT_NE(innerCopy, inner);
    EXPECT_EQ(innerCopy->value, 7);
    EXPECT_EQ(innerCopy->target.get(), childCopy);
    EXPECT_EQ(childCopy->GetComponent<Link>()->target.get(), outside);
    EXPECT_NE(copy->GetInstanceID(), tpl->GetInstanceID());

    // Under a parent: last child, local values kept; component form returns the matching copy.
    GameObject* holder = GameObject::Create("holder");
    holder->transform()->SetPosition({10, 0, 0});
    // Instantiating a component clones the object it sits on. The local position (1,2,3) is kept,
    // so under a holder at (10,0,0) the world position becomes (11,2,3).
    Link* linkCopy = Instantiate(outer, holder->transform());
    ASSERT_NE(linkCopy, nullptr);
    EXPECT_EQ(linkCopy->transform()->parent(), holder->transform());
    EXPECT_EQ(linkCopy->transform()->localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(linkCopy->transform()->position(), glm::vec3(11, 2, 3));
}

TEST_F(EngineTest, InstantiateWakesActiveCopiesAfterTheWholeTreeIsCopied) {
    GameObject* tpl = GameObject::Create("t");
    tpl->AddComponent<Probe>();
    GameObject* child = GameObject::Create("k");
    child->transform()->SetParent(tpl->transform());
    child->AddComponent<Probe>();
    log.clear();
    Instantiate(tpl);
    // The suffix is already in the name when Awake runs, and each object is both awakened and
    // enabled before its children.
    EXPECT_THAT(log, ElementsAre("awake t(Clone)", "enable t(Clone)", "awake k", "enable k"));
}

TEST_F(EngineTest, FindSearchesActiveObjectsByNameAndPath) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A");
    a->transform()->SetParent(root->transform());
    GameObject* b = GameObject::Create("B");
    b->transform()->SetParent(a->transform());
    b->SetTag("Player");
    // A bare name matches at any depth, but each step of a path must be a direct child, so
    // "Root/B" finds nothing while A lies between them.
    EXPECT_EQ(GameObject::Find("B"), b);
    EXPECT_EQ(GameObject::Find("Root/A/B"), b);
    EXPECT_EQ(GameObject::Find("/Root/A"), a);
    EXPECT_EQ(GameObject::Find("Root/B"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), b);
    // B's own flag stays on; it drops out of both searches because its parent is inactive.
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
}

TEST_F(EngineTest, DestroyingAnObjectDuringUpdateIsSafe) {
    class Killer : public Component {
      public:
        Ref<GameObject> victim;
        void Update() override {
            DestroyImmediate(victim.get());
            // The component's own object goes last, so no member is read after the component has
            // been destroyed.
            DestroyImmediate(gameObject());
        }
    };
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* killer = a->AddComponent<Killer>();  // updates before b's probe
    b->AddComponent<Probe>()->recordFrames = true;
    killer->victim = b;
    // Both components are started before the update loop reaches the first one, so b's probe is
    // already in the list when it is destroyed and has to be skipped. The second tick checks that
    // the list still works afterwards.
    engine.Tick(0.01);
    engine.Tick(0.01);
    EXPECT_EQ(engine.objectCount(), 0u);
    EXPECT_THAT(log, ::testing::Not(::testing::Contains("update b")));
}

TEST_F(EngineTest, EngineShutdownDestroysEverything) {
    {
        // The newest engine is current, so Create puts the object in this one; leaving the scope
        // makes the fixture's engine current again. No tick runs, hence no "start inner".
        Engine inner;
        GameObject::Create("inner")->AddComponent<Probe>();
        EXPECT_EQ(&Engine::Current(), &inner);
    }
    EXPECT_EQ(&Engine::Current(), &engine);
    EXPECT_THAT(log, ElementsAre("awake inner", "enable inner", "disable inner", "destroy inner"));
}

}  // namespace
}  // namespace Platform

namespace Platform {
namespace {

TEST_F(EngineTest, DelayedCallsKeepRoutineTimingRunWhileInactiveAndEndWithTheComponent) {
    class Host : public Component {};
    GameObject* go = GameObject::Create("h");
    auto* host = go->AddComponent<Host>();
    std::vector<long> once, repeated;
    engine.Tick(0.25);  // frame 1
    // Scheduled at time 0.25, so it is due at 0.75, which is frame 3.
    host->Invoke([&] { once.push_back(Time::frameCount()); }, 0.5f);
    const auto rep =
        host->InvokeRepeating([&] { repeated.push_back(Time::frameCount()); }, 0.0f, 0.5f);
    go->SetActive(false);  // delayed calls go on while inactive
    EXPECT_TRUE(host->IsInvoking());
    for (int i = 0; i < 5; ++i) engine.Tick(0.25);  // frames 2..6
    EXPECT_THAT(once, ElementsAre(3));
    EXPECT_THAT(repeated, ElementsAre(2, 4, 6));
    // The single call was dropped after it ran, so cancelling the repeating one leaves the
    // component with nothing scheduled.
    host->CancelInvoke(rep);
    EXPECT_FALSE(host->IsInvoking());

    int late = 0;
    host->Invoke([&] { ++late; }, 0.25f);
    // Destroying the owner ends its delayed calls, so the action does not run although its time is
    // reached in the next tick.
    DestroyImmediate(go);
    engine.Tick(0.25);
    EXPECT_EQ(late, 0);
}

}  // namespace
}  // namespace Platform

namespace Platform {
namespace {

struct Starter : Component {
    // Static, so the count can be read after a component is destroyed; it also persists between
    // engines, so a test must reset it first.
    static inline int starts = 0;
    void Start() override { ++starts; }
};

TEST(EngineStart, AComponentDestroyedBeforeItsFirstStartIsNeverStartedNorRead) {
    Engine engine;
    Starter::starts = 0;
    GameObject* kept = GameObject::Create("kept");
    kept->AddComponent<Starter>();
    GameObject* gone = GameObject::Create("gone");
    gone->AddComponent<Starter>();
    // The queue of pending starts must drop this component at once, since it is freed before the
    // tick reads the queue. Only the kept one is counted.
    DestroyImmediate(gone);  // queued for Start in this frame, freed before it runs
    engine.Tick(0.016);
    EXPECT_EQ(Starter::starts, 1);
}

}  // namespace
}  // namespace Platform
