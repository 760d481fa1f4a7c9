// The memory figures: the desktop source follows a large allocation and keeps its parts
// consistent; an installed source replaces it until removed.
#include "platform/diagnostics/MemoryCounters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace Platform {
namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CLIENT_ALLOCATOR_REPLACED 1
#endif
#endif

TEST(MemoryCountersTest, DesktopFiguresFollowAllocationsAndStayConsistent) {
#ifdef CLIENT_ALLOCATOR_REPLACED
    GTEST_SKIP() << "the sanitizer's allocator keeps the C library's heap figures at 0";
#endif
    const MemorySample before = MemoryCounters::Sample();
    constexpr size_t kBytes = 64u << 20;
    // Through a volatile pointer, so the allocation cannot be elided.
    char* volatile block = static_cast<char*>(std::malloc(kBytes));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kBytes);  // touched, so it is resident too
    const MemorySample during = MemoryCounters::Sample();
    EXPECT_GE(during.managedUsedSize, before.managedUsedSize + (60u << 20));
    EXPECT_GE(during.managedHeapSize, during.managedUsedSize);
    EXPECT_GE(during.totalReserved, during.totalAllocated);
    EXPECT_EQ(during.totalUnusedReserved, during.totalReserved - during.totalAllocated);
    std::free(block);
}

TEST(MemoryCountersTest, ScriptedSourceReplacesTheDesktopUntilRemoved) {
    auto scripted = std::make_shared<ScriptedMemoryCounters>();
    scripted->sample.managedHeapSize = 7;
    MemoryCounters::SetSource(scripted);
    EXPECT_EQ(MemoryCounters::Sample().managedHeapSize, 7u);
    MemoryCounters::SetSource(nullptr);
    EXPECT_NE(MemoryCounters::Sample().managedHeapSize, 7u);
}

}  // namespace
}  // namespace Platform
