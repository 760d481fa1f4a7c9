/*
 * Tests the record store and its block pool, watching the allocator's counters as well as the
 * returned values. Two record types of different size show that blocks are shared only within a
 * type, while handle slots are shared by both. The fixture disposes the store through its base
 * class's hook, and the pool test compares allocation counts by itself.
 */
#include "containers/DataComponentManager.h"
#include "containers/LeakChecked_testutil.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct PushHeader {
    int32_t skillId;
    int32_t zone;
};
struct DestroyHeader {
    int32_t skillId;
    int32_t count;
    int32_t flags;
};
}  // namespace
// These names are what the type mismatch message prints for the two records.
QK_TYPE_NAME(PushHeader, "Test.PushHeader");
QK_TYPE_NAME(DestroyHeader, "Test.DestroyHeader");

namespace Qk {
namespace {

class DataComponentManagerTest : public LeakCheckedTest {
  protected:
    // Frees pooled and held blocks while the store still exists; its destructor later finds
    // nothing left to release.
    void ReleaseAll() override { store_.Dispose(); }
    DataComponentManager store_;
};

TEST_F(DataComponentManagerTest, AddGetSet) {
    uint64_t a = store_.AddData(PushHeader{7, 1});
    uint64_t b = store_.AddData(DestroyHeader{8, 2, 3});
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(HandleIndex(b), 1u);
    store_.SetData(a, PushHeader{9, 2});
    EXPECT_EQ(store_.GetData<PushHeader>(a).skillId, 9);
    EXPECT_EQ(store_.GetData<PushHeader>(a).zone, 2);
    EXPECT_EQ(store_.GetData<DestroyHeader>(b).flags, 3);
}

TEST_F(DataComponentManagerTest, BlocksAreReusedPerTypeLastReturnedFirst) {
    uint64_t a1 = store_.AddData(PushHeader{1, 0});
    uint64_t a2 = store_.AddData(PushHeader{2, 0});
    // The pool stack for this type now holds the blocks of a1 and then a2, so a2's block is handed
    // out first.
    store_.RemoveData(a1);
    store_.RemoveData(a2);
    EXPECT_EQ(store_.pool().PooledCount(TypeHash::Of<PushHeader>()), 2u);

    uint64_t before = Memory::TotalAllocations(Allocator::Persistent);
    // This add does reuse a handle slot, the one freed by a2, because the handle table does not
    // separate types; only the block is new.
    store_.AddData(DestroyHeader{0, 0, 0});  // another type: a new block
    EXPECT_EQ(Memory::TotalAllocations(Allocator::Persistent), before + 1);
    uint64_t r1 = store_.AddData(PushHeader{3, 0});
    uint64_t r2 = store_.AddData(PushHeader{4, 0});
    EXPECT_EQ(Memory::TotalAllocations(Allocator::Persistent),
              before + 1);  // both came from the pool
    EXPECT_EQ(store_.pool().PooledCount(), 0u);
    EXPECT_EQ(store_.GetData<PushHeader>(r1).skillId, 3);
    EXPECT_EQ(store_.GetData<PushHeader>(r2).skillId, 4);
}

TEST_F(DataComponentManagerTest, RemovedHandleIsRefused) {
    uint64_t a = store_.AddData(PushHeader{1, 0});
    store_.RemoveData(a);
    EXPECT_FALSE(store_.Exists(a));
    // The version still matches at this point, so it is the removed flag that makes the store
    // refuse the handle, unlike a plain Get on the table.
    EXPECT_THROW((void)store_.GetData<PushHeader>(a), std::runtime_error);
    EXPECT_THROW(store_.SetData(a, PushHeader{}), std::runtime_error);
    EXPECT_THROW(store_.RemoveData(a), std::runtime_error);
    EXPECT_EQ(store_.pool().PooledCount(), 1u);  // the repeated removal pooled nothing twice

    uint64_t b = store_.AddData(PushHeader{2, 0});  // reuses the slot with a raised version
    try {
        (void)store_.GetData<PushHeader>(a);
        FAIL();
    } catch (const std::runtime_error& e) {
        // After the reuse the version check fails first, so the message reports versions 1 and 2
        // instead of a removed item.
        EXPECT_EQ(std::string(e.what()),
                  "Arrayhash check error index: 0 version: 1 destVersion: 2");
    }
    EXPECT_EQ(store_.GetData<PushHeader>(b).skillId, 2);
    // Handle 0 asks for version 0 of slot 0, which is at version 2 by now.
    EXPECT_THROW((void)store_.GetData<PushHeader>(0), std::runtime_error);
}

TEST_F(DataComponentManagerTest, WrongRecordTypeIsRefused) {
    uint64_t a = store_.AddData(PushHeader{1, 0});
    try {
        (void)store_.GetData<DestroyHeader>(a);
        // Reached only if the mismatched read did not throw.
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "DataComponentManager type mismatch: the handle holds Test.PushHeader, asked for "
                  "Test.DestroyHeader");
    }
}

TEST_F(DataComponentManagerTest, DisposeReleasesPooledAndHeldBlocks) {
    store_.AddData(PushHeader{1, 0});
    uint64_t b = store_.AddData(DestroyHeader{1, 2, 3});
    store_.RemoveData(b);
    // One block is held by the first record and one waits in the pool; removing a record does not
    // return its block to the allocator.
    EXPECT_EQ(Memory::LiveAllocations(Allocator::Persistent), liveAtStart() + 2);
    store_.Dispose();
    EXPECT_EQ(Memory::LiveAllocations(Allocator::Persistent), liveAtStart());
    EXPECT_EQ(store_.LiveCount(), 0u);
    store_.Dispose();                               // nothing left to release
    // Dispose removes the handles without resetting versions, so this record gets slot 0 at
    // version 2 and the handles from before stay refused.
    uint64_t c = store_.AddData(PushHeader{5, 0});  // still usable
    EXPECT_EQ(store_.GetData<PushHeader>(c).skillId, 5);
}

TEST(DataCommandPool, HandsBlocksOutInReverseOrderAndReleasesThemAtTheEnd) {
    int64_t live = Memory::LiveAllocations(Allocator::Persistent);
    {
        DataCommandPool pool;
        const int32_t type = TypeHash::Of<PushHeader>();
        void* first = pool.Allocate(PushHeader{1, 2});
        void* second = pool.Allocate(PushHeader{1, 2});
        // Returning first and then second puts second on top, so the next two allocations give
        // second, then first.
        pool.Free(first, type);
        pool.Free(second, type);
        void* again = pool.Allocate(PushHeader{3, 4});
        EXPECT_EQ(again, second);
        EXPECT_EQ(static_cast<PushHeader*>(again)->skillId, 3);
        EXPECT_EQ(pool.Allocate(PushHeader{5, 6}), first);
        // The pool knows only the blocks returned to it, so both must go back before its
        // destructor can release them at the end of this scope.
        pool.Free(first, type);
        pool.Free(second, type);
    }
    EXPECT_EQ(Memory::LiveAllocations(Allocator::Persistent), live);
}

}  // namespace
}  // namespace Qk
