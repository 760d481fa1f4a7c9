/*
 * Tests the coroutine manager, its handler pool, the awaitable request and the queue pool with an
 * engine that advances only when a test ticks it. The tests start small counting routines, step
 * frames by hand, then read the counters, handler references and idle count. A routine runs to its
 * first wait inside the start call and goes on by one stretch per tick. A finished handler returns
 * to the pool one frame later, so the tests tick longer than their routines last.
 */
#include "shell/framework/CoroutineManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace {

using namespace Framework::Core;
using Platform::NextFrame;
using Platform::Routine;

// The manager and the pool are singletons that outlive a test, so they are built and torn down
// around each one; growth left over from one test would break the idle counts of 20 in another.
// The engine is a member and so exists before SetUp and until after TearDown.
class CoroutineManagerTest : public testing::Test {
  protected:
    void SetUp() override { mgr().Initialize(); }
    void TearDown() override { mgr().Destroy(); }
    static CoroutineManager& mgr() { return CoroutineManager::Instance(); }
    static size_t idle() { return CoroutinePoolManager::Instance().pool()->idleCount(); }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(0.1);
    }
    Platform::Engine engine;
};

// Counts before each wait, so Frames(2) counts in the start call and in the first tick, and
// returns in the second. The counter must outlive the routine.
Routine Frames(int n, int* steps) {
    for (int i = 0; i < n; ++i) {
        ++*steps;
        co_await NextFrame();
    }
}

TEST_F(CoroutineManagerTest, BuildsTheObjectTree) {
    Platform::GameObject* root = mgr().root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "___CoroutineRoot");
    auto* poolRoot = CoroutinePoolManager::Instance().pool()->RootGo();
    EXPECT_EQ(poolRoot->name(), "__Coroutine_Pool__");
    EXPECT_FALSE(poolRoot->activeSelf());
    EXPECT_EQ(poolRoot->transform()->parent(), root->transform());
    EXPECT_FLOAT_EQ(poolRoot->transform()->position().y, 1000.0f);
    EXPECT_EQ(CoroutinePoolManager::Instance().prefab()->transform()->parent(),
              poolRoot->transform());
    EXPECT_EQ(idle(), 20u);
}

TEST_F(CoroutineManagerTest, ThreeRoutinesGetConsecutiveIndicesAndRunIndependently) {
    int a = 0, b = 0, c = 0;
    auto ha = mgr().StartHandler(Frames(1, &a));
    auto hb = mgr().StartHandler(Frames(3, &b));
    auto hc = mgr().StartHandler(Frames(2, &c));
    ASSERT_TRUE(ha && hb && hc);
    EXPECT_NE(ha.get(), hb.get());
    EXPECT_EQ(hb->Index, ha->Index + 1);
    EXPECT_EQ(hc->Index, hb->Index + 1);
    EXPECT_EQ(ha->gameObject()->transform()->parent(), mgr().root()->transform());
    // Frames(3) is the longest: it returns in tick 3 and its handler is released in tick 4, so six
    // ticks leave two to spare.
    Tick(6);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 2);
    EXPECT_FALSE(ha || hb || hc);
    EXPECT_TRUE(mgr().activeHandlers().empty());
}

TEST_F(CoroutineManagerTest, FinishedHandlerShowsCompletionForOneFrameThenReturnsToThePool) {
    auto immediate = []() -> Routine { co_return; };
    auto h = mgr().StartHandler(immediate());
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->IsCompleted);
    EXPECT_FALSE(h->IsRunning);
    EXPECT_EQ(idle(), 19u);
    Tick();
    EXPECT_FALSE(h);  // released in the next frame
    EXPECT_EQ(idle(), 20u);
}

TEST_F(CoroutineManagerTest, TwentyOneConcurrentRoutinesGrowThePoolToTwentyOne) {
    std::vector<int> steps(21, 0);
    std::vector<CoroutineHandlerRef> handlers;
    for (int i = 0; i < 21; ++i)
        handlers.push_back(mgr().StartHandler(Frames(2, &steps[static_cast<size_t>(i)])));
    // The pool starts with 20 idle handlers, so the last routine got a newly made one, which the
    // pool keeps afterwards.
    EXPECT_EQ(idle(), 0u);
    Tick(5);
    EXPECT_EQ(idle(), 21u);
    for (auto& h : handlers) EXPECT_FALSE(h);
    EXPECT_THAT(steps, testing::Each(2));
}

TEST_F(CoroutineManagerTest, StopIsSafeTwiceAndAfterRelease) {
    int steps = 0;
    auto h = mgr().StartHandler(Frames(100, &steps));
    Tick();
    mgr().Stop(h);
    EXPECT_FALSE(h);
    Tick();
    EXPECT_EQ(steps, 2);
    mgr().Stop(h);  // nothing

    // The old handle must not touch the object reused by a newer routine.
    int newer = 0;
    auto h2 = mgr().StartHandler(Frames(5, &newer));
    mgr().Stop(h);
    Tick();
    EXPECT_TRUE(h2);
    // One step in the start call and one in the tick, as for an undisturbed routine: the stale
    // handle stopped nothing.
    EXPECT_EQ(newer, 2);
    mgr().Stop(CoroutineHandlerRef());
}

TEST_F(CoroutineManagerTest, ThrowingRoutineEndsLogsAndReleasesItsHandler) {
    Platform::LogCapture log;
    auto failing = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    };
    CoroutineRequest req;
    req.Start(failing());
    bool waiterResumed = false;
    Platform::RoutineHost host;
    // Everything is passed as a parameter because the closure is a temporary that dies with this
    // statement, while parameters are copied into the coroutine's frame and live as long as it
    // does.
    host.StartRoutine([](CoroutineRequest r, bool* done) -> Routine {
        co_await r;
        *done = true;
    }(req, &waiterResumed));
    Tick(3);
    EXPECT_TRUE(log.Contains("routine failed"));
    EXPECT_TRUE(waiterResumed);
    EXPECT_FALSE(req.Handler);
    EXPECT_TRUE(mgr().activeHandlers().empty());
}

TEST_F(CoroutineManagerTest, RequestResumesOnCompletionOrWhenStopped) {
    int steps = 0;
    CoroutineRequest req;
    req.Start(Frames(2, &steps));
    long resumed = -1;
    Platform::RoutineHost host;
    host.StartRoutine([](CoroutineRequest r, long* at) -> Routine {
        co_await r;
        *at = Platform::Time::frameCount();
    }(req, &resumed));
    EXPECT_TRUE(req.keepWaiting());
    Tick(3);
    EXPECT_EQ(resumed, 2);  // the routine's last step ran in frame 2

    CoroutineRequest longOne;
    longOne.Start(Frames(100, &steps));
    long resumed2 = -1;
    host.StartRoutine([](CoroutineRequest r, long* at) -> Routine {
        co_await r;
        *at = Platform::Time::frameCount();
    }(longOne, &resumed2));
    Tick();
    longOne.Stop();
    EXPECT_FALSE(longOne.keepWaiting());
    Tick();
    // The stop ended the wait at once, but the waiter itself went on only in the tick that
    // followed.
    EXPECT_EQ(resumed2, Platform::Time::frameCount());
}

TEST_F(CoroutineManagerTest, RoutineStoppingItsOwnHandler) {
    CoroutineHandlerRef self;
    int after = 0;
    auto routine = [](CoroutineHandlerRef* me, int* after) -> Routine {
        // StartHandler returns its handle only once the routine is suspended here, so this wait
        // makes sure that self is filled in before the next line reads it.
        co_await NextFrame();
        CoroutineManager::Instance().Stop(*me);
        co_await NextFrame();
        ++*after;
    };
    self = mgr().StartHandler(routine(&self, &after));
    Tick(3);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(self);
    EXPECT_EQ(idle(), 20u);
}

TEST(CoroutineQueuePool, PushRunPicksTheShortestQueue) {
    Platform::Engine engine;
    auto* go = Platform::GameObject::Create("queues");
    auto* pool = go->AddComponent<CoroutineQueuePool>(3);
    EXPECT_EQ(CoroutineQueuePool::s_Instance(), pool);
    std::vector<int> order;
    // The inner lambda is the coroutine and still reads id and order from its closure after the
    // wait, so that closure must stay alive until the routine ends.
    auto job = [&order](int id) {
        return [&order, id]() -> Routine {
            order.push_back(id);
            co_await NextFrame();
            order.push_back(-id);
        };
    };
    pool->PushRun(job(1));
    pool->PushRun(job(2));
    pool->PushRun(job(3));
    pool->PushRun(job(4));
    // Jobs 1 to 3 took a queue each and the tie sent job 4 to queue 0. No tick has run, so job 1
    // is unfinished and still counts.
    EXPECT_EQ(pool->queueSize(0), 2u);
    pool->PushRun(job(5));
    EXPECT_EQ(pool->queueSize(1), 2u);
    for (int i = 0; i < 8; ++i) engine.Tick(0.1);
    EXPECT_EQ(std::count_if(order.begin(), order.end(), [](int v) { return v < 0; }), 5);
    // Queue 0 runs 1 to its end before 4.
    auto pos = [&](int v) { return std::find(order.begin(), order.end(), v) - order.begin(); };
    EXPECT_LT(pos(-1), pos(4));
}

}  // namespace
