// The frame pool recycles what a finished routine held, the pooled and the plain path run
// routines alike, and the wait predicates keep their callables (small ones inline, large ones
// boxed, an empty one meaning "at once").
#include "platform/routine/FramePool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/routine/Routine.h"
#include "platform/text/CompositeFormat.h"

namespace Platform {
namespace {

using detail::FramePool;

// Turns the pool on or off for one test and restores the previous setting.
class PoolSetting {
  public:
    explicit PoolSetting(bool on) : before_(FramePool::enabled()) { FramePool::SetEnabled(on); }
    ~PoolSetting() { FramePool::SetEnabled(before_); }

  private:
    bool before_;
};

Routine OneFrame(int& steps) {
    ++steps;
    co_await NextFrame();
    ++steps;
}

TEST(FramePoolTest, AFinishedRoutinesFrameAndRecordServeTheNextStart) {
    PoolSetting pool(true);
    Engine engine;
    RoutineHost host;
    int steps = 0;
    host.StartRoutine(OneFrame(steps));
    engine.Tick(0.1);
    ASSERT_EQ(steps, 2);
    const size_t cached = FramePool::cachedBlocks();
    ASSERT_GE(cached, 2u);  // the frame and the record
    host.StartRoutine(OneFrame(steps));
    EXPECT_EQ(FramePool::cachedBlocks(), cached - 2);  // both taken again
    engine.Tick(0.1);
    EXPECT_EQ(FramePool::cachedBlocks(), cached);
    EXPECT_EQ(steps, 4);
}

TEST(FramePoolTest, BlocksOutgrowingTheClassesAndTheCacheGoBackToTheSystem) {
    PoolSetting pool(true);
    const size_t cached = FramePool::cachedBlocks();
    void* large = FramePool::Allocate(FramePool::kMaxPooledSize + 1);
    FramePool::Release(large, FramePool::kMaxPooledSize + 1);
    EXPECT_EQ(FramePool::cachedBlocks(), cached);
    // A block taken while the pool is off can be released while it is on, and the other way.
    void* a = nullptr;
    {
        PoolSetting off(false);
        a = FramePool::Allocate(100);
    }
    FramePool::Release(a, 100);
    void* b = FramePool::Allocate(70);  // the same class: the block just released
    EXPECT_EQ(b, a);
    {
        PoolSetting off(false);
        FramePool::Release(b, 70);
    }
    EXPECT_EQ(FramePool::cachedBlocks(), cached);
}

// The same routines, nested children, condition and timed waits and a stop, on both paths.
std::vector<std::string> RunScenario(bool pooled) {
    PoolSetting pool(pooled);
    Engine engine;
    RoutineHost host;
    std::vector<std::string> log;
    auto mark = [&](const char* what) {
        log.push_back(Format("{0}@{1}", what, Time::frameCount()));
    };
    int counter = 0;
    auto child = [&](int id) -> Routine {
        mark(id == 1 ? "child1" : "child2");
        co_await WaitUntil(
            [&counter, id, big = std::array<long, 8>{}] { return counter >= id + int(big[0]); });
    };
    auto parent = [&]() -> Routine {
        co_await child(1);
        mark("after1");
        co_await WaitForSeconds(0.25);
        co_await child(2);
        mark("after2");
    };
    auto forever = [&]() -> Routine {
        for (;;) {
            co_await WaitWhile([&] { return counter % 2 == 1; });
            mark("even");
            co_await NextFrame();
        }
    };
    host.StartRoutine(parent());
    RoutineHandle loop = host.StartRoutine(forever());
    for (int frame = 0; frame < 6; ++frame) {
        ++counter;
        if (frame == 4) loop.Stop();
        engine.Tick(0.1);
    }
    return log;
}

TEST(FramePoolTest, PooledAndPlainPathsRunRoutinesAlike) {
    const std::vector<std::string> pooled = RunScenario(true);
    EXPECT_EQ(pooled, RunScenario(false));
    EXPECT_THAT(pooled, ::testing::ElementsAre("child1@0", "even@0", "after1@1", "even@2",
                                               "child2@4", "after2@4", "even@4"));
}

TEST(WaitPredicateTest, KeepsSmallLargeAndEmptyCallables) {
    int calls = 0;
    WaitPredicate small([&calls] { return ++calls > 1; });
    EXPECT_FALSE(small());
    EXPECT_TRUE(small());
    std::array<int, 32> values{};  // beyond the inline size: boxed
    values[31] = 7;
    WaitPredicate large([values] { return values[31] == 7; });
    EXPECT_TRUE(large());
    WaitPredicate moved = std::move(large);
    EXPECT_TRUE(moved());
    EXPECT_FALSE(large);  // NOLINT: moved from on purpose
    auto shared = std::make_shared<int>(1);
    {
        WaitPredicate holds([shared] { return *shared == 1; });
        EXPECT_EQ(shared.use_count(), 2);
        WaitPredicate again(std::move(holds));
        EXPECT_EQ(shared.use_count(), 2);
    }
    EXPECT_EQ(shared.use_count(), 1);
    EXPECT_FALSE(WaitPredicate(std::function<bool()>()));
    EXPECT_TRUE(WaitUntil(std::function<bool()>()).await_ready());  // nothing to wait for
    EXPECT_TRUE(WaitWhile([] { return false; }).await_ready());
}

}  // namespace
}  // namespace Platform
