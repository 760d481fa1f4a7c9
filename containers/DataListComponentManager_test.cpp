#include "containers/DataListComponentManager.h"
#include "containers/LeakChecked_testutil.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

// Counts every heap allocation of this test program, so the battle simulation below can show that
// its steady state allocates nothing, managed or unmanaged. ThreadSanitizer's runtime owns the
// global operator new, so under it only the unmanaged side is counted.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QK_TEST_NO_HEAP_COUNT 1
#endif
#endif
namespace {
std::atomic<uint64_t> g_heapAllocations{0};
}
#ifndef QK_TEST_NO_HEAP_COUNT
void* operator new(size_t size) {
    g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
#endif

namespace {
struct TargetRow {
    int32_t cardId;
    int32_t zone;
    int32_t power;
};
struct ZoneRow {
    int32_t zone;
};
struct TargetHeader {
    int32_t skillId;
    int32_t count;
};
struct ZoneHeader {
    int32_t zone;
};
}  // namespace
QK_TYPE_NAME(TargetRow, "Test.TargetRow");
QK_TYPE_NAME(ZoneRow, "Test.ZoneRow");
QK_TYPE_NAME(TargetHeader, "Test.TargetHeader");
QK_TYPE_NAME(ZoneHeader, "Test.ZoneHeader");

namespace Qk {
namespace {

class DataListComponentManagerTest : public LeakCheckedTest {
  protected:
    void ReleaseAll() override { store_.Dispose(); }
    DataListComponentManager store_;
};

TEST_F(DataListComponentManagerTest, ListsAreSharedThroughTheirHandles) {
    uint64_t h = store_.AllocateDataList<TargetRow>();
    EXPECT_EQ(h, 1u);
    UnsafeListEx<TargetRow> first = store_.GetDataListByHandle<TargetRow>(h);
    UnsafeListEx<TargetRow> second = store_.GetDataListByHandle<TargetRow>(h);
    EXPECT_EQ(first.Length(), 0);
    first.Add({1, 2, 3});
    EXPECT_EQ(second.Length(), 1);
    second.GetRef(0).power = 30;
    EXPECT_EQ(first[0].power, 30);
}

TEST_F(DataListComponentManagerTest, FreedListComesBackEmptyWithItsCapacity) {
    uint64_t h = store_.AllocateDataList<TargetRow>();
    auto list = store_.GetDataListByHandle<TargetRow>(h);
    for (int i = 0; i < 3; ++i) list.Add({i, i, i});
    int capacity = list.capacity();
    UnsafeList* header = list.GetInnerValue();
    store_.FreeDataList(h);
    EXPECT_FALSE(store_.Exists(h));
    EXPECT_THROW((void)store_.GetDataListByHandle<TargetRow>(h), std::runtime_error);
    EXPECT_THROW(store_.FreeDataList(h), std::runtime_error);

    uint64_t other = store_.AllocateDataList<ZoneRow>();  // another item type: a new list
    EXPECT_NE(store_.GetDataListByHandle<ZoneRow>(other).GetInnerValue(), header);

    uint64_t again = store_.AllocateDataList<TargetRow>();
    EXPECT_NE(again, h);
    auto reused = store_.GetDataListByHandle<TargetRow>(again);
    EXPECT_EQ(reused.GetInnerValue(), header);
    EXPECT_EQ(reused.Length(), 0);
    EXPECT_GE(reused.capacity(), capacity);
}

TEST_F(DataListComponentManagerTest, WrongItemTypeIsRefused) {
    uint64_t h = store_.AllocateDataList<ZoneRow>();
    EXPECT_THROW((void)store_.GetDataListByHandle<TargetRow>(h), std::logic_error);
}

TEST_F(DataListComponentManagerTest, DisposeDestroysPooledAndHeldLists) {
    uint64_t held = store_.AllocateDataList<TargetRow>();
    store_.GetDataListByHandle<TargetRow>(held).Add({1, 1, 1});
    store_.FreeDataList(store_.AllocateDataList<ZoneRow>());
    store_.Dispose();
    EXPECT_EQ(Memory::LiveAllocations(Allocator::Persistent), liveAtStart());
    EXPECT_FALSE(store_.Exists(held));
    store_.Dispose();
}

// One skill or buff instance of the battle: a header record and its row list, created per effect
// message and released when the instance is removed.
struct Instance {
    uint64_t header = 0;
    uint64_t rows = 0;
};

// Effect message `n`: record its header and rows for an instance, as the battle's message handlers
// do (add the header, allocate the row list only when the instance has none, clear and refill it).
// The message kinds and row counts follow the rhythm of a battle's rounds; the row values vary.
void RecordEffect(DataComponentManager& records, DataListComponentManager& lists,
                  Instance& instance, int n, std::mt19937& rng) {
    int kind = n % 3;
    int count = 1 + (n * 5) % 7;
    if (kind != 2) {
        std::array<TargetRow, 8> rows{};
        for (int i = 0; i < count; ++i)
            rows[size_t(i)] = {int32_t(rng() % 500), int32_t(rng() % 3), i};
        instance.header = records.AddData(TargetHeader{int32_t(rng() % 100), count});
        if (instance.rows == 0) instance.rows = lists.AllocateDataList<TargetRow>();
        auto list = lists.GetDataListByHandle<TargetRow>(instance.rows);
        list.Clear();
        list.AddRange(std::span<const TargetRow>(rows.data(), size_t(count)));
    } else {
        std::array<ZoneRow, 8> rows{};
        for (int i = 0; i < count; ++i) rows[size_t(i)] = {int32_t(rng() % 3)};
        instance.header = records.AddData(ZoneHeader{int32_t(rng() % 3)});
        if (instance.rows == 0) instance.rows = lists.AllocateDataList<ZoneRow>();
        auto list = lists.GetDataListByHandle<ZoneRow>(instance.rows);
        list.Clear();
        list.AddRange(std::span<const ZoneRow>(rows.data(), size_t(count)));
        if (n % 4 == 0) {  // some effects are recorded twice on one instance: the list is refilled
            instance.header = (records.RemoveData(instance.header), records.AddData(ZoneHeader{1}));
            list.Clear();
            list.AddRange(std::span<const ZoneRow>(rows.data(), 1));
        }
    }
}

void RemoveInstance(DataComponentManager& records, DataListComponentManager& lists,
                    Instance& instance) {
    if (instance.header != 0) {
        records.RemoveData(instance.header);
        instance.header = 0;
    }
    if (instance.rows != 0) {
        lists.FreeDataList(instance.rows);
        instance.rows = 0;
    }
}

TEST(DataStoresBattle, SteadyStateAllocatesNothingAndDisposeLeavesNothing) {
    const int64_t liveBefore = Memory::LiveAllocations(Allocator::Persistent);
    std::mt19937 rng(2024);
    {
        DataComponentManager records;
        DataListComponentManager lists;
        std::vector<Instance> active;  // oldest first
        active.reserve(64);
        int message = 0;
        auto step = [&] {
            // Each effect message makes one instance; the oldest instance ends once ten are active.
            Instance instance;
            RecordEffect(records, lists, instance, message++, rng);
            active.push_back(instance);
            if (active.size() > 10) {
                RemoveInstance(records, lists, active.front());
                active.erase(active.begin());
            }
        };
        for (int i = 0; i < 50; ++i) step();  // warm-up

        const uint64_t unmanagedBefore = Memory::TotalAllocations(Allocator::Persistent);
        const uint64_t heapBefore = g_heapAllocations.load();
        for (int i = 0; i < 1000; ++i) step();
        const uint64_t unmanagedAfter = Memory::TotalAllocations(Allocator::Persistent);
        const uint64_t heapAfter = g_heapAllocations.load();
        EXPECT_EQ(unmanagedAfter, unmanagedBefore);
        EXPECT_EQ(heapAfter, heapBefore);

        EXPECT_EQ(records.LiveCount(), active.size());
        EXPECT_EQ(lists.LiveCount(), active.size());
        records.Dispose();
        lists.Dispose();
        EXPECT_EQ(Memory::LiveAllocations(Allocator::Persistent), liveBefore);
    }
    EXPECT_EQ(Memory::LiveAllocations(Allocator::Persistent), liveBefore);
}

}  // namespace
}  // namespace Qk
