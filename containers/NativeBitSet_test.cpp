/*
 * Drives the bit set through its public calls, reading the raw words to pin the bit layout and the
 * allocator's live count to show that the memory is given back.
 */
#include "containers/NativeBitSet.h"

#include <gtest/gtest.h>

#include "containers/Errors.h"
#include "containers/Memory.h"

namespace {

TEST(NativeBitSet, BitsLiveInTheirWords) {
    const int64_t live = Qk::Memory::LiveAllocations(Qk::Allocator::Persistent);
    Qk::NativeBitSet set(33);
    EXPECT_TRUE(set.IsCreated());
    EXPECT_EQ(set.bitCount(), 33);
    ASSERT_EQ(set.arrayLength(), 2);
    EXPECT_TRUE(set.IsEmpty());
    set.SetBit(32, true);
    // Index 32 maps to word 32 >> 5 = 1 and bit 32 & 31 = 0, so word 0 stays zero.
    EXPECT_EQ(set.words()[0], 0u);
    EXPECT_EQ(set.words()[1], 1u);
    EXPECT_TRUE(set.CheckBit(32));
    EXPECT_FALSE(set.CheckBit(31));
    EXPECT_FALSE(set.IsEmpty());
    set.SetBit(0, true);
    set.SetBit(31, true);
    EXPECT_EQ(set.words()[0], 0x80000001u);
    set.SetBit(32, false);
    set.SetBit(0, false);
    set.SetBit(31, false);
    EXPECT_TRUE(set.IsEmpty());
    set.Dispose();
    EXPECT_EQ(Qk::Memory::LiveAllocations(Qk::Allocator::Persistent), live);
}

TEST(NativeBitSet, ResetAndDisposeFreeOnce) {
    const int64_t live = Qk::Memory::LiveAllocations(Qk::Allocator::Persistent);
    Qk::NativeBitSet set(64);
    set.SetBit(5, true);
    set.Reset(0);
    EXPECT_FALSE(set.IsCreated());
    EXPECT_EQ(set.arrayLength(), 0);
    EXPECT_TRUE(set.IsEmpty());
    set.Reset(100);
    EXPECT_EQ(set.arrayLength(), 4);
    EXPECT_FALSE(set.CheckBit(5));  // reset loses the bits
    // The sign is checked before the old words are freed, so the 100-bit size survives.
    EXPECT_THROW(set.Reset(-1), std::invalid_argument);
    EXPECT_EQ(set.bitCount(), 100);
    set.Dispose();
    set.Dispose();
    EXPECT_FALSE(set.IsCreated());
    EXPECT_EQ(set.bitCount(), 0);
    EXPECT_EQ(Qk::Memory::LiveAllocations(Qk::Allocator::Persistent), live);
}

TEST(NativeBitSet, IndexOutsideTheSetIsRefused) {
    Qk::NativeBitSet set(10);
    // Index 10 still falls inside the one allocated word, so only the bit count can refuse it; 32
    // is the first index beyond that word.
    for (int index : {-1, 10, 32, 1 << 30}) {
        EXPECT_THROW(set.SetBit(index, true), Qk::IndexOutOfRangeException) << index;
        EXPECT_THROW((void)set.CheckBit(index), Qk::IndexOutOfRangeException) << index;
    }
    EXPECT_TRUE(set.IsEmpty());
    set.Dispose();
    // Disposal sets the bit count to 0, so index 0 is refused before the null array is read.
    EXPECT_THROW(set.SetBit(0, true), Qk::IndexOutOfRangeException);
}

}  // namespace
