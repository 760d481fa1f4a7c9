/*
 * Exercises the singleton's creation rules through three classes that differ in how their
 * constructor can be reached. Instances last as long as the process and nothing resets the
 * counters, so each test has a class of its own. The retry test can pass only once per process,
 * because its constructor throws on the first attempt alone.
 */
#include "shell/framework/FrameworkSingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using Framework::Core::FrameworkSingleton;
using Framework::Core::InvalidOperationError;

std::atomic<int> g_built{0};

class Counted : public FrameworkSingleton<Counted> {
    friend class FrameworkSingleton<Counted>;
    Counted() {
        ++g_built;
        // Yields while the creating thread holds the lock, so the other thread is likelier to find
        // the instance unset and wait.
        std::this_thread::yield();
    }
};

class PublicOnly : public FrameworkSingleton<PublicOnly> {
  public:
    PublicOnly() = default;
};

int g_attempts = 0;
class FailsOnce : public FrameworkSingleton<FailsOnce> {
    CLIENT_CLASS_ACCESS;
    FailsOnce() {
        // The count rises before the throw, so the second attempt succeeds.
        if (++g_attempts == 1) throw std::runtime_error("not yet");
    }
};

TEST(FrameworkSingleton, ConcurrentFirstReadsBuildOneInstance) {
    std::atomic<bool> go{false};
    Counted* seen[2] = {nullptr, nullptr};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            while (!go.load()) std::this_thread::yield();
            seen[i] = &Counted::Instance();
        });
    // Releases both threads together to make their first reads overlap.
    go = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(g_built.load(), 1);
    EXPECT_EQ(&Counted::Instance(), seen[0]);
}

TEST(FrameworkSingleton, PublicConstructorIsRefusedOnEveryRead) {
    for (int i = 0; i < 2; ++i) {
        try {
            PublicOnly::Instance();
            FAIL() << "expected a refusal";
        } catch (const InvalidOperationError& e) {
            EXPECT_STREQ(e.what(), "class must contain a private constructor");
        }
    }
    EXPECT_FALSE(PublicOnly::HasInstance());
}

TEST(FrameworkSingleton, ThrowingConstructorIsRetriedOnNextRead) {
    EXPECT_THROW(FailsOnce::Instance(), std::runtime_error);
    EXPECT_FALSE(FailsOnce::HasInstance());
    FailsOnce& a = FailsOnce::Instance();
    EXPECT_EQ(&a, &FailsOnce::Instance());
    // One failed and one successful construction; the third read reuses the instance.
    EXPECT_EQ(g_attempts, 2);
}

}  // namespace
