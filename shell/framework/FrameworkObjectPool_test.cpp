/*
 * Tests the stack pool and the string builder shorthands. The pool's elements are plain numbers
 * made as 10, 20 and so on, so each value tells which allocation it came from and in what order
 * elements are reused or destroyed.
 */
#include "shell/framework/FrameworkObjectPool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "shell/framework/StringBuilderExpand.h"

namespace {

using Framework::Core::FrameworkObjectPool;

TEST(FrameworkObjectPool, AllocFreeDestroy) {
    int made = 0;
    std::vector<int> freed, destroyed;
    FrameworkObjectPool<int> pool([&] { return ++made * 10; }, [&](int& v) { freed.push_back(v); },
                                  [&](int& v) { destroyed.push_back(v); });
    int a = pool.Alloc(), b = pool.Alloc();
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 20);
    pool.Free(a);
    pool.Free(b);
    EXPECT_EQ(pool.Alloc(), 20);  // top of the stack first
    pool.Free(20);
    {
        Platform::LogCapture log;
        pool.Free(10);  // already idle: refused with the log line
        EXPECT_TRUE(
            log.Has(Platform::LogLevel::Info,
                    "Internal error. Trying to destroy object that is already released to pool."));
    }
    EXPECT_EQ(pool.idleCount(), 2u);
    pool.Destroy();
    // The refused second release left the stack at 10, 20, so the destroy callback sees 20 first
    // and each element once.
    EXPECT_THAT(destroyed, testing::ElementsAre(20, 10));
    EXPECT_EQ(pool.idleCount(), 0u);

    FrameworkObjectPool<int*> bare(nullptr, nullptr, nullptr);
    EXPECT_EQ(bare.Alloc(), nullptr);
}

TEST(StringBuilderExpand, Shorthands) {
    using namespace Framework::Core::StringBuilderExpand;
    std::string sb;
    // Nested calls are evaluated from the inside out, so the formatted text comes first in the
    // result.
    N(L(S(T(A(F(sb, "{0}-{1}", 1, "x"), "!"), 2), 1), 0));
    EXPECT_EQ(sb, "1-x!\t\t \n");
    T(sb, -3);
    EXPECT_EQ(sb, "1-x!\t\t \n");
}

}  // namespace
