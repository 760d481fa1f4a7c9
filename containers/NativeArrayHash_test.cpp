/*
 * Tests the handle table, the entity store and the atomic-style counter, with leak checks on
 * persistent memory throughout much of the code. The table tests follow handles through removal,
 * reuse and disposal. The store tests share a fixture that creates the store, registers three
 * component types and compares live allocations after destroying it. The manager and counter tests
 * cover release by an unload notification and by a job on another thread.
 */
#include "containers/NativeArrayHash.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "containers/DataEntityManagerStore.h"
#include "containers/NativeCounter.h"
#include "platform/app/Application.h"

namespace {

using Qk::Allocator;
using Qk::Memory;
using Qk::NativeArrayHash;

std::vector<int> Live(const NativeArrayHash<int>& table) {
    std::vector<int> out;
    auto e = table.GetEnumerator();
    while (e.MoveNext()) out.push_back(e.CurrentData());
    return out;
}

TEST(NativeArrayHash, HandlesCarryIndexAndVersion) {
    NativeArrayHash<int> table(Allocator::Persistent, 4);
    EXPECT_TRUE(table.isCreated());
    const uint64_t h0 = table.AddItem(10);
    const uint64_t h1 = table.AddItem(11);
    // Slot 0 at version 1 is the number 1; the next handle has index 1 in its upper half and again
    // version 1.
    EXPECT_EQ(h0, 1u);
    EXPECT_EQ(h1, (1ull << 32) | 1);
    EXPECT_TRUE(table.RemoveItem(h0, true));
    EXPECT_FALSE(table.Exists(h0));
    EXPECT_EQ(table[h0], 10);  // the old value stays until the slot is reused
    EXPECT_FALSE(table.RemoveItem(h0, true));
    EXPECT_FALSE(table.RemoveItem(h0, false));
    const uint64_t again = table.AddItem(20);
    // Slot 0 is reused and its version goes from 1 to 2, so the handle is 2 and the old handle 1
    // no longer matches.
    EXPECT_EQ(again, 2u);
    EXPECT_FALSE(table.Exists(1));
    EXPECT_TRUE(table.Exists(again));
    // A stale handle of the reused slot does not free its new value.
    EXPECT_FALSE(table.RemoveItem(h0));
    EXPECT_TRUE(table.Exists(again));
    // Handles outside the table are not live.
    EXPECT_FALSE(table.Exists(5ull << 32 | 1));
    // The upper half of this handle becomes index -1 as a signed number, so it takes the
    // negative-index check, not the length check.
    EXPECT_FALSE(table.RemoveItem(0xFFFFFFFF00000001ull));
    table.Dispose();
}

TEST(NativeArrayHash, EnumerationAndClear) {
    // Room for one item at first, so the three additions also cover growth of the slot list.
    NativeArrayHash<int> table(Allocator::Persistent, 1);
    EXPECT_TRUE(Live(table).empty());
    table.AddItem(0);
    const uint64_t h1 = table.AddItem(1);
    table.AddItem(2);
    table.RemoveItem(h1);
    // The freed slot stays in place and is skipped, so the others keep their order and their
    // handles.
    EXPECT_EQ(Live(table), (std::vector<int>{0, 2}));
    table.Clear();
    EXPECT_TRUE(Live(table).empty());
    EXPECT_EQ(table.count(), 0);
    // Clear also drops the free indices and versions, so numbering starts again and this handle
    // equals the first one given out above.
    EXPECT_EQ(table.AddItem(7), 1u);
    table.Dispose();
}

TEST(NativeArrayHash, DetachedTableFailsBeforeChangingAnything) {
    const int64_t live = Memory::LiveAllocations(Allocator::Persistent);
    NativeArrayHash<int> table(Allocator::Persistent, 2);
    const uint64_t h = table.AddItem(1);
    table.Dispose();
    EXPECT_EQ(Memory::LiveAllocations(Allocator::Persistent), live);
    EXPECT_FALSE(table.isCreated());
    EXPECT_THROW(table.AddItem(2), Qk::NullReferenceException);
    EXPECT_THROW((void)table.Exists(h), Qk::NullReferenceException);
    EXPECT_THROW(table.RemoveItem(h), Qk::NullReferenceException);
    // Getting the enumerator only copies the detached lists; the exception comes when MoveNext
    // asks for the length.
    auto e = table.GetEnumerator();
    EXPECT_THROW(e.MoveNext(), Qk::NullReferenceException);
    table.Dispose();  // nothing left to free
    NativeArrayHash<int> never;
    EXPECT_FALSE(never.isCreated());
    EXPECT_THROW(never.AddItem(1), Qk::NullReferenceException);
}

#if QK_DEBUG_CHECKS
TEST(NativeArrayHash, IndexerChecksTheSlotInDebugBuilds) {
    NativeArrayHash<int> table(Allocator::Persistent, 2);
    table.AddItem(1);
    // Slot 3 was not added, as the table holds one item.
    EXPECT_THROW((void)table[3ull << 32 | 1], Qk::IndexOutOfRangeException);
    table.Dispose();
}
#endif

// The three component types take 8, 4 and 12 bytes, which gives the offsets 0, 8 and 12 and the
// length 24 expected below.
struct CompA : UtilitySet::IDataEntityComponentData {
    int64_t a;
};
struct CompB : UtilitySet::IDataEntityComponentData {
    int32_t b;
};
struct CompC : UtilitySet::IDataEntityComponentData {
    int32_t c[3];
};
struct Declared : UtilitySet::IDataEntityComponentData {
    float x, y;
};

}  // namespace

QK_DATA_ENTITY_COMPONENT(Declared)

namespace {

using UtilitySet::DataEntityManager;
using UtilitySet::DataEntityManagerStore;

struct StoreFixture : ::testing::Test {
    void SetUp() override {
        // Read before Create, so that the store's own blocks are part of the leak check in
        // TearDown.
        live = Memory::LiveAllocations(Allocator::Persistent);
        store.Create();
        store.RegisterType<CompA>();
        store.RegisterType<CompB>();
        store.RegisterType<CompC>();
    }
    void TearDown() override {
        // A test may have destroyed the store itself, and a second Destroy throws.
        if (store.isCreated()) store.Destroy();
        EXPECT_EQ(Memory::LiveAllocations(Allocator::Persistent), live);
    }
    int64_t live = 0;
    DataEntityManagerStore store;
};

TEST_F(StoreFixture, ComponentsPackedInOrder) {
    EXPECT_EQ(store.GetTypeData<CompA>().size, 8);
    // The fixture does not register Declared; its size is known through the macro above.
    EXPECT_EQ(store.GetTypeData<Declared>().size, 8);  // from the declaration
    EXPECT_EQ(store.GetTypeData(12345).size, 0);
    const uint64_t h = store.CreateEntity<CompA, CompB, CompC>();
    const auto& entity = store.GetEntity(h);
    ASSERT_EQ(entity.archeType.nodesLength, 3);
    const std::pair<int32_t, int32_t> nodes[] = {{Qk::TypeHash::Of<CompA>(), 0},
                                                 {Qk::TypeHash::Of<CompB>(), 8},
                                                 {Qk::TypeHash::Of<CompC>(), 12}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entity.archeType.nodes[i].typeHashCode, nodes[i].first);
        EXPECT_EQ(entity.archeType.nodes[i].offset, nodes[i].second);
    }
    EXPECT_EQ(entity.length, 24);
    EXPECT_EQ(DataEntityManagerStore::FindIndex(Qk::TypeHash::Of<CompB>(), entity), 1);
    EXPECT_EQ(DataEntityManagerStore::FindIndex(777, entity), -1);

    // The first pair of braces in the initializer is for the empty base, the second for the array.
    EXPECT_TRUE(store.SetComponentData(h, CompC{{}, {1, 2, 3}}));
    EXPECT_TRUE(store.SetComponentData(h, CompA{{}, -5}));
    EXPECT_EQ(store.GetComponentData<CompC>(h).c[2], 3);
    EXPECT_EQ(store.GetComponentData<CompA>(h).a, -5);
    // Declared is a known type, but this entity was created without it: setting reports false,
    // while reading throws because it has no value to return.
    EXPECT_FALSE(store.SetComponentData(h, Declared{}));
    EXPECT_THROW((void)store.GetComponentData<Declared>(h), Qk::InvalidOperationException);
}

TEST_F(StoreFixture, UnregisteredAndEmptyEntities) {
    struct Unknown : UtilitySet::IDataEntityComponentData {
        int v;
    };
    // CompB is listed twice around a type with no registered size. The offsets come out as 0, 4
    // and 4, and the length as 4 + 0 + 4 = 8.
    const int32_t types[] = {Qk::TypeHash::Of<CompB>(), Qk::TypeHash::Of<Unknown>(),
                             Qk::TypeHash::Of<CompB>()};
    const uint64_t h = store.CreateEntity(types);
    const auto& entity = store.GetEntity(h);
    EXPECT_EQ(entity.archeType.nodes[1].offset, 4);
    EXPECT_EQ(entity.archeType.nodes[2].offset, 4);  // the unknown type took no room
    EXPECT_EQ(entity.length, 8);
    // No room for an unregistered component: typed access refuses instead of overrunning.
    Unknown u{};
    EXPECT_FALSE(store.TryGetComponentData(h, u));

    const uint64_t none = store.CreateEntity(std::span<const int32_t>());
    EXPECT_EQ(store.GetEntity(none).archeType.nodesLength, 0);
    EXPECT_EQ(store.GetEntity(none).length, 0);
}

TEST_F(StoreFixture, DestroyingADeadEntityFreesNothingTwice) {
    const uint64_t a = store.CreateEntity<CompA>();
    const uint64_t b = store.CreateEntity<CompB>();
    EXPECT_TRUE(store.DestroyEntity(a));
    EXPECT_FALSE(store.Exists(a));
    EXPECT_FALSE(store.DestroyEntity(a));
    const uint64_t c = store.CreateEntity<CompC>();
    // The version is in the low half of the handle, so adding 1 names the same slot one version
    // later.
    EXPECT_EQ(c, a + 1);                   // the slot again, version 2
    EXPECT_FALSE(store.DestroyEntity(a));  // stale: the new entity stays
    EXPECT_TRUE(store.Exists(c));
    EXPECT_THROW((void)store.GetEntity(a), Qk::InvalidOperationException);
    EXPECT_TRUE(store.Exists(b));
    // Destroy frees the live ones (b, c) only; the fixture checks nothing leaks.
    store.Destroy();
    EXPECT_THROW(store.Destroy(), Qk::NullReferenceException);
}

TEST(DataEntityManager, PublishedUntilUnloadOrDestroy) {
    Platform::Application::ResetForTests();
    const int64_t live = Memory::LiveAllocations(Allocator::Persistent);
    {
        DataEntityManager manager;
        EXPECT_EQ(DataEntityManager::s_Instance(), nullptr);
        manager.Init();
        EXPECT_EQ(DataEntityManager::s_Instance(), &manager);
        manager.entityManager().CreateEntity<Declared>();
        // The notification withdraws the published instance and frees the store, though the
        // manager object itself is still in scope.
        Platform::Application::NotifyUnloading();
        EXPECT_EQ(DataEntityManager::s_Instance(), nullptr);
        EXPECT_FALSE(manager.entityManager().isCreated());
        EXPECT_EQ(Memory::LiveAllocations(Allocator::Persistent), live);
        manager.Destroy();  // again: nothing happens
    }
    Platform::Application::ResetForTests();
    {
        // An explicit Destroy before the unload notification: the notification must not destroy
        // the store a second time.
        DataEntityManager manager;
        manager.Init();
        manager.Destroy();
        Platform::Application::NotifyUnloading();
        EXPECT_EQ(Memory::LiveAllocations(Allocator::Persistent), live);
    }
    Platform::Application::ResetForTests();
}

TEST(NativeCounter, PlainAndConcurrentCounting) {
    const int64_t live = Memory::LiveAllocations(Allocator::Persistent);
    Qk::NativeCounter counter(Allocator::Persistent);
    EXPECT_TRUE(counter.isCreated());
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(counter.Increment(), 1);
    EXPECT_EQ(counter.Decrement(), 0);
    // The concurrent view works on the same count as the counter it was made from, so adding 5 to
    // 0 returns 5 and the counter has to be set back before the threads start.
    Qk::NativeCounter::Concurrent concurrent = counter;
    EXPECT_EQ(concurrent.Add(5), 5);
    counter.setCount(0);

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([concurrent] {
            // Each round nets 1 + 2 - 1 = 2, so 4 threads with 1000 rounds each reach 8000; a lost
            // update would leave a different number.
            for (int i = 0; i < 1000; ++i) {
                concurrent.Increment();
                concurrent.Add(2);
                concurrent.Decrement();
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(counter.count(), 8000);

    auto job = counter.MakeDisposeJob();
    // The job is captured by reference so that the cleared counter inside it can be checked after
    // the join.
    std::thread worker([&job] { job.Execute(); });
    worker.join();
    EXPECT_FALSE(job.counter.isCreated());
    EXPECT_EQ(Memory::LiveAllocations(Allocator::Persistent), live);

    Qk::NativeCounter other(Allocator::Persistent);
    other.Dispose();
    EXPECT_FALSE(other.isCreated());
    EXPECT_THROW(other.Increment(), Qk::NullReferenceException);
    // Unlike the table's Dispose, a second one on a counter throws.
    EXPECT_THROW(other.Dispose(), Qk::NullReferenceException);
}

}  // namespace
