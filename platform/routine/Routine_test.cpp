// Frame-exact rules of routines (the comment block of Routine.h), driven by hand-ticked frames.
#include "platform/routine/Routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/text/CompositeFormat.h"

namespace Platform {
namespace {

using ::testing::ElementsAre;

// Host component whose routines the tests start.
class Host : public Component {};

class RoutineTest : public ::testing::Test {
  public:
    // Members are constructed in declaration order, so the engine exists before the object and its
    // host component are created, and it outlives whatever a test body declares locally.
    Engine engine;
    GameObject* go = GameObject::Create("host");
    Host* host = go->AddComponent<Host>();
    std::vector<std::string> log;

    // Stamps each entry with the current frame, so one list checks both order and timing. A mark
    // made before the first tick reads "a@0".
    void Mark(const std::string& what) {
        log.push_back(Format("{0}@{1}", what, Time::frameCount()));
    }
    // The default step of 0.25 is exact in binary floating point, so summed times carry no
    // rounding error and a wait ends on a predictable frame.
    void Ticks(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) engine.Tick(dt);
    }
};

TEST_F(RoutineTest, StartRunsAtOnceAndNextFrameResumesInTheFollowingFrame) {
    // A coroutine lambda reads its captures through the closure object, not from its own frame.
    // The closure is therefore a named local that outlives the last resume; calling a temporary
    // lambda with captures would leave the suspended body with dangling ones.
    auto body = [this]() -> Routine {
        Mark("a");
        co_await NextFrame();
        Mark("b");
        co_await NextFrame();
        Mark("c");
    };
    host->StartRoutine(body());
    EXPECT_THAT(log, ElementsAre("a@0"));
    Ticks(3);
    EXPECT_THAT(log, ElementsAre("a@0", "b@1", "c@2"));
}

TEST_F(RoutineTest, WaitForSecondsResumesOnTheFrameWhereScaledTimeHasPassed) {
    // Started in frame 1 at dt 0.25: time(7) - time(1) = 1.5.
    struct Case {
        double seconds;
        int resumeFrame;
    };
    // Frame 2 is the earliest possible resume, so zero, negative and one-step waits all land
    // there. A wait of 0.3 is not over after one step (0.25) but is after two (0.5), hence frame
    // 3.
    for (const Case c : {Case{1.5, 7}, Case{0.0, 2}, Case{-1.0, 2}, Case{0.25, 2}, Case{0.3, 3}}) {
        Engine e;
        GameObject* g = GameObject::Create();
        auto* h = g->AddComponent<Host>();
        // Stays -1 if the routine never resumes, which matches none of the expected frames.
        long resumed = -1;
        auto body = [&]() -> Routine {
            co_await WaitForSeconds(c.seconds);
            resumed = Time::frameCount();
        };
        // Moves to frame 1 before the start, so the wait is measured from a nonzero time.
        e.Tick(0.25);
        h->StartRoutine(body());
        for (int i = 0; i < 10; ++i) e.Tick(0.25);
        EXPECT_EQ(resumed, c.resumeFrame) << "seconds " << c.seconds;
    }
}

TEST_F(RoutineTest, WaitForSecondsFollowsTimeScaleAndRealtimeDoesNot) {
    long scaled = -1, real = -1;
    auto routine1 = [&]() -> Routine {
        co_await WaitForSeconds(1.0);
        scaled = Time::frameCount();
    };
    host->StartRoutine(routine1());
    auto routine2 = [&]() -> Routine {
        co_await WaitForSecondsRealtime(1.0);
        real = Time::frameCount();
    };
    host->StartRoutine(routine2());
    // Set after both waits have begun, yet before any time has passed. Each frame then adds 0.125
    // scaled seconds, so one second takes 8 frames, against 4 frames of 0.25 in real time.
    Time::SetTimeScale(0.5f);
    Ticks(8);  // 8 x 0.25 unscaled = 2 s real, 1 s scaled
    EXPECT_EQ(real, 4);
    EXPECT_EQ(scaled, 8);
}

TEST_F(RoutineTest, NestedRoutineRunsAtOnceAndCallerResumesWhenItEnds) {
    auto child = [this](bool waits) -> Routine {
        Mark("child-start");
        if (waits) {
            co_await NextFrame();
            co_await NextFrame();
        }
        Mark("child-end");
    };
    auto parent = [&, this]() -> Routine {
        Mark("parent");
        co_await child(false);  // ends without suspending: no frame passes
        Mark("after-instant");
        // This child starts in frame 0 and waits two frames. It ends in frame 2, and the caller
        // goes on within that same frame instead of losing another one.
        co_await child(true);
        Mark("after-waiting");
    };
    host->StartRoutine(parent());
    Ticks(3);
    EXPECT_THAT(log, ElementsAre("parent@0", "child-start@0", "child-end@0", "after-instant@0",
                                 "child-start@0", "child-end@2", "after-waiting@2"));
}

TEST_F(RoutineTest, AwaitingAStartedRoutineResumesInThePhaseWhereItEnded) {
    auto routine3 = [this]() -> Routine {
        co_await WaitForSeconds(0.5);
        Mark("other-end");
    };
    RoutineHandle other = host->StartRoutine(routine3());
    auto routine4 = [&, this]() -> Routine {
        // Awaiting a handle, unlike awaiting a fresh Routine, waits for a routine that the host
        // already runs by itself.
        co_await other;
        Mark("waiter");
        co_await other;  // already ended: continues at once
        Mark("again");
    };
    host->StartRoutine(routine4());
    Ticks(4);
    // other ends in frame 2's routine phase; the waiter, started after it, checks later in the
    // same phase and resumes in frame 2 too.
    EXPECT_THAT(log, ElementsAre("other-end@2", "waiter@2", "again@2"));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    struct Late : Component {
        std::vector<std::string>* log;
        void LateUpdate() override { log->push_back(Format("late@{0}", Time::frameCount())); }
    };
    // LateUpdate dereferences this pointer, so it must be set before the first tick.
    go->AddComponent<Late>()->log = &log;
    engine.Tick(0.25);
    // Drops what frame 1 logged, so the expected list begins with frame 2.
    log.clear();
    auto routine5 = [this]() -> Routine {
        co_await WaitForEndOfFrame();  // awaited between frames: the next frame's end
        Mark("eof");
        co_await WaitForEndOfFrame();  // awaited during the end-of-frame phase: the next frame's
        Mark("eof");
        // Awaited at the end of frame 3, so it resumes in frame 4's routine phase. That puts the
        // next await ahead of frame 4's end, which is why the last mark carries 4 and not 5.
        co_await NextFrame();
        co_await WaitForEndOfFrame();  // awaited in the routine phase: this frame's end
        Mark("eof");
    };
    host->StartRoutine(routine5());
    Ticks(3);
    EXPECT_THAT(log, ElementsAre("late@2", "eof@2", "late@3", "eof@3", "late@4", "eof@4"));
}

TEST_F(RoutineTest, ConditionIsCheckedAtOnceThenEachRoutinePhase) {
    bool flag = true;
    auto routine6 = [&, this]() -> Routine {
        co_await WaitUntil([&] { return flag; });  // already true: at once
        Mark("first");
        flag = false;
        // The flag is false in frames 1 and 2 and is set between frames, so the check in frame 3
        // is the first to succeed.
        co_await WaitUntil([&] { return flag; });
        Mark("second");
        co_await WaitWhile([&] { return !flag; });  // already false: at once
        Mark("third");
    };
    host->StartRoutine(routine6());
    Ticks(2);
    flag = true;
    Ticks(1);
    EXPECT_THAT(log, ElementsAre("first@0", "second@3", "third@3"));
}

// Gives the test a public way to complete an operation at a moment it chooses.
class TestOperation : public AsyncOperation {
  public:
    void Finish() { Complete(); }
};

TEST_F(RoutineTest, OperationResumesInTheFrameItCompletesBeforeTheRoutinePhase) {
    auto op = std::make_shared<TestOperation>();
    // The hook completes the operation before the routine phase of frame 3, so the waiter sees it
    // in that frame. A completion after that phase could not produce "done@3".
    engine.AddFrameHook([&] {
        if (Time::frameCount() == 3) op->Finish();
    });
    auto routine7 = [&, this]() -> Routine {
        co_await op;
        Mark("done");
        co_await op;  // done: at once
        Mark("again");
        co_await std::shared_ptr<AsyncOperation>();  // null: at once
        Mark("null");
    };
    host->StartRoutine(routine7());
    Ticks(4);
    EXPECT_THAT(log, ElementsAre("done@3", "again@3", "null@3"));
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndOthersGoOn) {
    LogCapture capture;
    int ticks = 0;
    auto routine8 = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    host->StartRoutine(routine8());
    auto routine9 = [&]() -> Routine {
        for (;;) {
            // Counts once at the start and once in each of three frames, giving 4. A smaller count
            // would mean that the other routine's exception had disturbed this one.
            ++ticks;
            co_await NextFrame();
        }
    };
    host->StartRoutine(routine9());
    Ticks(3);
    EXPECT_TRUE(capture.Has(LogLevel::Exception, "boom"));
    EXPECT_EQ(ticks, 4);
    // Only the endless routine is left; the one that threw no longer counts as running.
    EXPECT_EQ(host->runningRoutineCount(), 1u);
}

TEST_F(RoutineTest, AThrowingChildEndsTheChildAndTheCallerResumes) {
    LogCapture capture;
    auto child = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("child failed");
    };
    auto routine10 = [&, this]() -> Routine {
        // The child's exception is logged and not rethrown here, so the line after the await still
        // runs, in the frame where the child failed.
        co_await child();
        Mark("caller");
    };
    host->StartRoutine(routine10());
    Ticks(2);
    EXPECT_TRUE(capture.Has(LogLevel::Exception, "child failed"));
    EXPECT_THAT(log, ElementsAre("caller@1"));
}

TEST_F(RoutineTest, StopOneStopAllAndEndWithTheOwner) {
    int a = 0, b = 0;
    // The counter arrives as a reference parameter, and the coroutine frame keeps that reference.
    // The lambda captures nothing, so it can serve several routines, but the integers must outlive
    // them.
    auto counter = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    };
    RoutineHandle ha = host->StartRoutine(counter(a));
    host->StartRoutine(counter(b));
    Ticks(1);
    host->StopRoutine(ha);
    EXPECT_TRUE(ha.isDone());
    Ticks(1);
    // One step at the start and one in frame 1 make 2, then the stop takes effect. The second
    // routine also runs in frame 2 and reaches 3, showing that stopping one leaves its sibling
    // alone.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    host->StopAllRoutines();
    Ticks(1);
    EXPECT_EQ(b, 3);

    int c = 0;
    RoutineHandle hc = host->StartRoutine(counter(c));
    // From here on the fixture's go and host pointers are dangling; only the handle and the
    // counter may still be used.
    DestroyImmediate(go);
    EXPECT_TRUE(hc.isDone());
    Ticks(1);
    EXPECT_EQ(c, 1);
}

TEST_F(RoutineTest, StoppingACallerEndsItsNestedChild) {
    auto child = [this]() -> Routine {
        // A local of the child's coroutine frame, so its destructor reports when that frame is
        // destroyed, even though the body never reaches its end.
        struct Guard {
            RoutineTest* t;
            ~Guard() { t->Mark("child-destroyed"); }
        } guard{this};
        co_await WaitForSeconds(10);
        Mark("child-end");
    };
    auto parent = [&]() -> Routine { co_await child(); };
    RoutineHandle h = host->StartRoutine(parent());
    Ticks(1);
    // Stopping the caller destroys the suspended child synchronously: the mark carries frame 1 and
    // is present without another tick. The ten-second wait is nowhere near over, so "child-end"
    // cannot appear.
    h.Stop();
    EXPECT_THAT(log, ElementsAre("child-destroyed@1"));
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsRoutinesAndInactiveObjectsRefuseNewOnes) {
    LogCapture capture;
    int n = 0;
    auto routine11 = [&]() -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    };
    RoutineHandle h = host->StartRoutine(routine11());
    host->SetEnabled(false);  // disabling the component alone keeps it running
    Ticks(1);
    EXPECT_EQ(n, 2);
    go->SetActive(false);
    EXPECT_TRUE(h.isDone());
    // The co_return is what makes this lambda a coroutine; with an empty body it would be an
    // ordinary function returning no Routine.
    auto empty = []() -> Routine { co_return; };
    // A refused start yields a handle that tests false, and accounts for the single warning
    // counted below.
    EXPECT_FALSE(host->StartRoutine(empty()));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextSuspension) {
    RoutineHandle self;
    auto body = [&, this]() -> Routine {
        // The first step runs inside StartRoutine, before its result is assigned to self. Waiting
        // one frame ensures that self refers to this routine when Stop is called.
        co_await NextFrame();
        // Stop cannot destroy a frame that is executing, so the body carries on to its next
        // co_await and is ended there.
        self.Stop();
        Mark("still-running");
        co_await NextFrame();
        Mark("never");
    };
    self = host->StartRoutine(body());
    Ticks(3);
    EXPECT_THAT(log, ElementsAre("still-running@1"));
    EXPECT_TRUE(self.isDone());
}

TEST_F(RoutineTest, PlainObjectsHostRoutinesThatEndWithThem) {
    int n = 0;
    auto plain = std::make_unique<RoutineHost>();
    auto routine13 = [&]() -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    };
    plain->StartRoutine(routine13());
    Ticks(2);
    // The host dies after three steps (the start, frames 1 and 2). The two further ticks must not
    // resume its routine, so n stays at 3.
    plain.reset();
    Ticks(2);
    EXPECT_EQ(n, 3);
}

// Uses no fixture and makes no engine: the caller alone drives the routine.
TEST(RoutineStep, StepsByHandIgnoringWhatItAwaits) {
    int steps = 0;
    auto body = [&]() -> Routine {
        ++steps;
        co_await WaitForSeconds(100);
        ++steps;
        co_await NextFrame();
        ++steps;
    };
    Routine r = body();
    // Step returns true while the body is suspended and false once it has ended. The third call
    // runs the last increment and finishes, and a further call on the ended routine just returns
    // false again.
    EXPECT_TRUE(r.Step());
    EXPECT_TRUE(r.Step());
    EXPECT_FALSE(r.Step());
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(r.Step());
}

}  // namespace
}  // namespace Platform

namespace Platform {
namespace {

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnObjectEndsAtItsNextSuspension) {
    auto body = [this]() -> Routine {
        co_await NextFrame();
        // Destroys the host while its routine is executing. Mark remains usable afterwards because
        // the lambda captured the fixture, not the destroyed object.
        DestroyImmediate(go);
        Mark("after-destroy");
        co_await NextFrame();
        Mark("never");
    };
    RoutineHandle h = host->StartRoutine(body());
    Ticks(3);
    EXPECT_THAT(log, ElementsAre("after-destroy@1"));
    EXPECT_TRUE(h.isDone());
}

TEST_F(RoutineTest, AFirstStepThatThrowsReturnsAnEndedHandle) {
    LogCapture capture;
    auto body = []() -> Routine {
        throw std::logic_error("at once");
        // Never reached, but it makes the lambda a coroutine. Without it the exception would leave
        // body() itself, before StartRoutine was entered.
        co_return;
    };
    RoutineHandle h = host->StartRoutine(body());
    // The handle tests true although the routine has ended, which tells a start that failed in its
    // first step from a start that was refused.
    EXPECT_TRUE(h);
    EXPECT_TRUE(h.isDone());
    EXPECT_TRUE(capture.Has(LogLevel::Exception, "at once"));
}

}  // namespace
}  // namespace Platform

namespace Platform {
namespace {

// Lambdas written inside a co_await expression are temporaries of the coroutine frame; the
// toolchain must destroy each exactly once (gcc 12 destroys them twice, which is why the project
// builds with clang). Shared state captured by a nested child's predicate shows the count.
TEST_F(RoutineTest, ACapturingPredicateInANestedChildIsReleasedExactlyOnce) {
    auto ready = std::make_shared<bool>(false);
    std::weak_ptr<bool> watch = ready;
    // The flag is a by-value parameter, so its copy lives in the child's coroutine frame and is
    // released with it. The predicate holds a second copy.
    auto child = [](std::shared_ptr<bool> flag) -> Routine {
        co_await WaitUntil([flag] { return *flag; });
    };
    auto parent = [&, this]() -> Routine {
        co_await child(ready);
        Mark("parent-resumed");
    };
    host->StartRoutine(parent());
    Ticks(1);
    *ready = true;
    Ticks(2);
    EXPECT_THAT(log, ElementsAre("parent-resumed@2"));
    // A count above 1 would mean that a frame or predicate still holds a copy; a double release
    // would push it below 1.
    EXPECT_EQ(watch.use_count(), 1);  // only the test's own reference is left
    ready.reset();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace Platform
