/*
 * Checks the allocator's blocks, byte helpers and counters from one thread and then from four. The
 * counters are shared by the whole process, so the persistent tests read a starting value and
 * compare against it. The temp tests call ResetTemp first, which lets them expect absolute counts,
 * and reset again at the end so that no temp blocks carry over into later tests.
 */
#include "containers/Memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Qk {
namespace {

TEST(Memory, PersistentBlocksAreAlignedAndCounted) {
    int64_t live = Memory::LiveAllocations(Allocator::Persistent);
    uint64_t total = Memory::TotalAllocations(Allocator::Persistent);
    // Seven alignments mean seven allocations, which is where the total + 7 below comes from; the
    // list and that number must change together.
    for (size_t alignment : {1u, 2u, 4u, 8u, 16u, 64u, 256u}) {
        void* p = Memory::Malloc(24, alignment, Allocator::Persistent);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
        Memory::Free(p, Allocator::Persistent);
    }
    EXPECT_EQ(Memory::LiveAllocations(Allocator::Persistent), live);
    EXPECT_EQ(Memory::TotalAllocations(Allocator::Persistent), total + 7);

    // A request for zero bytes still yields a block of its own, which counts as live and has to be
    // freed.
    void* zero = Memory::Malloc(0, 4, Allocator::Persistent);
    EXPECT_NE(zero, nullptr);
    EXPECT_EQ(Memory::LiveAllocations(Allocator::Persistent), live + 1);
    Memory::Free(zero, Allocator::Persistent);
    Memory::Free(nullptr, Allocator::Persistent);
    EXPECT_EQ(Memory::LiveAllocations(Allocator::Persistent), live);
}

TEST(Memory, RejectsBadAlignmentAndLabel) {
    uint64_t total = Memory::TotalAllocations(Allocator::Persistent);
    EXPECT_THROW(Memory::Malloc(8, 3, Allocator::Persistent), std::invalid_argument);
    EXPECT_THROW(Memory::Malloc(8, 0, Allocator::Persistent), std::invalid_argument);
    EXPECT_THROW(Memory::Malloc(8, 8, Allocator::Invalid), std::invalid_argument);
    // A refused request must throw before it is counted.
    EXPECT_EQ(Memory::TotalAllocations(Allocator::Persistent), total);
}

TEST(Memory, ClearCopyAndMove) {
    char buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Bytes 1 to 6 shift up by one place, giving 1 1 2 3 4 5 6 8 (octal \10 is 8). A plain forward
    // byte copy would smear the first 1 over the range.
    Memory::Move(buffer + 1, buffer, 6);  // overlapping
    EXPECT_EQ(std::memcmp(buffer, "\1\1\2\3\4\5\6\10", 8), 0);
    char other[4];
    Memory::Copy(other, buffer, 4);
    EXPECT_EQ(std::memcmp(other, "\1\1\2\3", 4), 0);
    Memory::Clear(buffer, 8);
    for (char c : buffer) EXPECT_EQ(c, 0);
}

TEST(Memory, TempBlocksLiveUntilTheFrameIsReset) {
    Memory::ResetTemp();
    auto* a = static_cast<uint8_t*>(Memory::Malloc(100, 16, Allocator::Temp));
    auto* b =
        static_cast<uint8_t*>(Memory::Malloc(1 << 20, 64, Allocator::Temp));  // larger than a chunk
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 64, 0u);
    // Both blocks are filled before a is read back, so an overlap would show as 0xCD in a[99].
    std::memset(a, 0xAB, 100);
    std::memset(b, 0xCD, 1 << 20);
    EXPECT_EQ(a[99], 0xAB);  // blocks do not overlap
    EXPECT_EQ(Memory::LiveAllocations(Allocator::Temp), 2);
    // The sum is of the requested sizes, 100 + 1048576, with no alignment padding in it.
    EXPECT_EQ(Memory::TempBytesInUse(), 100u + (1u << 20));
    Memory::Free(a, Allocator::Temp);
    EXPECT_EQ(Memory::LiveAllocations(Allocator::Temp), 1);
    Memory::ResetTemp();
    EXPECT_EQ(Memory::LiveAllocations(Allocator::Temp), 0);
    EXPECT_EQ(Memory::TempBytesInUse(), 0u);
}

TEST(Memory, CountersHoldUnderConcurrentUse) {
    Memory::ResetTemp();
    int64_t live = Memory::LiveAllocations(Allocator::Persistent);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                void* p = Memory::Malloc(size_t(16 + i % 64), 16, Allocator::Persistent);
                // The temp block is deliberately not freed, so each thread leaves 2000 live and
                // the four together leave 8000.
                void* q = Memory::Malloc(32, 8, Allocator::Temp);
                static_cast<char*>(p)[0] = 1;
                static_cast<char*>(q)[0] = 1;
                Memory::Free(p, Allocator::Persistent);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(Memory::LiveAllocations(Allocator::Persistent), live);
    EXPECT_EQ(Memory::LiveAllocations(Allocator::Temp), 8000);
    Memory::ResetTemp();
}

}  // namespace
}  // namespace Qk
