/*
 * Exercises an ordered red-black tree whose nodes come from a pool that outlives the trees. Small
 * cases pin down duplicates, handles, enumeration and pool counts, while a random run repeats its
 * steps on a std::multiset and compares the two after each one. Keyed carries a sequence number
 * that the ordering ignores, which lets CheckTree see whether equal keys kept their order. As the
 * pool keeps nodes between tests, its counts are judged against earlier readings or through an
 * element type of the test's own.
 */
#include "containers/NativeRBTree.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

using Qk::Allocator;
using Qk::NativeRBTree;
using Qk::NativeRBTreeNode;

// A key ordered by `key` alone; `seq` tells equal keys apart.
struct Keyed {
    int key;
    int seq;
    int CompareTo(const Keyed& o) const { return key < o.key ? -1 : (key > o.key ? 1 : 0); }
};

template <typename T>
std::vector<T> Walk(const NativeRBTree<T>& tree) {
    std::vector<T> out;
    for (const T& v : tree) out.push_back(v);
    return out;
}

std::vector<int> Keys(const NativeRBTree<Keyed>& tree) {
    std::vector<int> out;
    for (const Keyed& v : tree) out.push_back(v.key);
    return out;
}

// Checks every red-black and bookkeeping invariant; returns the black height of `n`.
int CheckSubtree(const NativeRBTreeNode* n, const NativeRBTreeNode* parent, int& nodes) {
    // An empty subtree has height 1, so a lone black node returns 2 and a lone red one returns 1.
    if (!n) return 1;
    EXPECT_EQ(n->parent, parent);
    if (n->isRed) {
        EXPECT_FALSE(n->leftChild && n->leftChild->isRed) << "red node with red child";
        EXPECT_FALSE(n->rightChild && n->rightChild->isRed) << "red node with red child";
    }
    ++nodes;
    const int left = CheckSubtree(n->leftChild, n, nodes);
    const int right = CheckSubtree(n->rightChild, n, nodes);
    EXPECT_EQ(left, right) << "black heights differ";
    return left + (n->isRed ? 0 : 1);
}

// Needs `seq` to grow with each add, since equal keys must show strictly rising `seq`. An ASSERT
// leaves only this function, so a caller that must stop on failure wraps the call in
// ASSERT_NO_FATAL_FAILURE.
void CheckTree(const NativeRBTree<Keyed>& tree) {
    const NativeRBTreeNode* root = tree.root().instance();
    if (root) {
        EXPECT_FALSE(root->isRed);
        EXPECT_EQ(root->parent, nullptr);
    }
    int nodes = 0;
    CheckSubtree(root, nullptr, nodes);
    ASSERT_EQ(nodes, tree.count());
    // In-order: keys ascending, equal keys in the order they were added.
    std::vector<Keyed> walk = Walk(tree);
    ASSERT_EQ(static_cast<int>(walk.size()), tree.count());
    for (size_t i = 1; i < walk.size(); ++i) {
        ASSERT_LE(walk[i - 1].key, walk[i].key);
        if (walk[i - 1].key == walk[i].key) {
            ASSERT_LT(walk[i - 1].seq, walk[i].seq);
        }
    }
    if (walk.empty()) {
        EXPECT_TRUE(tree.head().isNull());
        EXPECT_TRUE(tree.tail().isNull());
    } else {
        EXPECT_EQ(tree.head().value().seq, walk.front().seq);
        EXPECT_EQ(tree.tail().value().seq, walk.back().seq);
    }
}

TEST(NativeRBTree, DuplicatesKeepTheirOrder) {
    NativeRBTree<Keyed> tree(Allocator::Persistent);
    int seq = 0;
    // The values get seq 0 to 3 in list order, so the two 3s carry 1 and 3, and an in-order walk
    // reads seq 1, 3, 0, 2.
    for (int k : {5, 3, 8, 3}) EXPECT_FALSE(tree.Add({k, seq++}, true).isNull());
    EXPECT_EQ(tree.count(), 4);
    EXPECT_EQ(Keys(tree), (std::vector<int>{3, 3, 5, 8}));
    EXPECT_EQ(tree.head().value().seq, 1);  // the first 3 added
    EXPECT_EQ(tree.tail().value().key, 8);
    // Get tends to the more recent of equal values.
    EXPECT_EQ(tree.Get({3, 0}).value().seq, 3);
    EXPECT_TRUE(tree.Get({4, 0}).isNull());
    CheckTree(tree);
    tree.Dispose();
    EXPECT_FALSE(tree.isCreated());
}

TEST(NativeRBTree, RefusedDuplicateGivesItsNodeBack) {
    NativeRBTree<Keyed> tree(Allocator::Persistent);
    tree.Add({1, 0}, false);
    // Earlier trees may have left free nodes in the pool, so the expectations start from its
    // present counts.
    const int free = tree.pool().pool()->freeCount();
    const int existing = tree.pool().pool()->count();
    EXPECT_TRUE(tree.Add({1, 1}, false).isNull());
    EXPECT_EQ(tree.count(), 1);
    // The refused add still takes a node first. With none free the pool makes one, which then ends
    // up free; with, say, 4 free, one goes out and comes back, and both counts stay as they were.
    EXPECT_EQ(tree.pool().pool()->count(), existing + (free == 0 ? 1 : 0));
    const int freeAfter = tree.pool().pool()->freeCount();
    EXPECT_EQ(freeAfter, free == 0 ? 1 : free);
    // The next add takes it again.
    EXPECT_FALSE(tree.Add({2, 2}, false).isNull());
    EXPECT_EQ(tree.pool().pool()->freeCount(), freeAfter - 1);
    tree.Dispose();
}

TEST(NativeRBTree, HeadTailAndStaleHandles) {
    NativeRBTree<Keyed> tree(Allocator::Persistent);
    auto a = tree.Add({1, 0}, true);
    auto b = tree.Add({2, 1}, true);
    EXPECT_TRUE(tree.Remove(a));
    EXPECT_EQ(tree.head(), b);
    EXPECT_FALSE(a.isVail());
    EXPECT_FALSE(tree.Remove(a));
    EXPECT_FALSE(tree.Remove({}));
    EXPECT_EQ(tree.count(), 1);
    // Only `key` is compared, so {2, 0} finds the value added as {2, 1}.
    EXPECT_TRUE(tree.RemoveAt({2, 0}));
    EXPECT_FALSE(tree.RemoveAt({2, 0}));
    EXPECT_EQ(tree.count(), 0);
    EXPECT_TRUE(tree.head().isNull());
    EXPECT_TRUE(tree.tail().isNull());
    EXPECT_TRUE(tree.root().isNull());
    EXPECT_THROW((void)tree.head().value(), Qk::InvalidOperationException);
    tree.Dispose();
}

#if QK_DEBUG_CHECKS
TEST(NativeRBTree, AnotherTreesNodeIsRefusedInDebugBuilds) {
    NativeRBTree<Keyed> a(Allocator::Persistent);
    NativeRBTree<Keyed> b(Allocator::Persistent);
    a.Add({1, 0}, true);
    auto foreign = b.Add({2, 0}, true);
    EXPECT_THROW(a.Remove(foreign), Qk::InvalidOperationException);
    // The refusal has to come before any change, so both trees still hold their one value.
    EXPECT_EQ(a.count(), 1);
    EXPECT_EQ(b.count(), 1);
    a.Dispose();
    b.Dispose();
}
#endif

TEST(NativeRBTree, TailStaysTheLastOfEqualLargestValues) {
    // 3, 5a, 5b: removing 5a must leave 5b as the tail, not 3.
    NativeRBTree<Keyed> tree(Allocator::Persistent);
    tree.Add({3, 0}, true);
    auto first5 = tree.Add({5, 1}, true);
    tree.Add({5, 2}, true);
    EXPECT_EQ(tree.tail().value().seq, 2);
    EXPECT_TRUE(tree.Remove(first5));
    // Here seq 2 is the later 5; seq 0 would mean the tail had fallen back to 3.
    EXPECT_EQ(tree.tail().value().seq, 2);
    CheckTree(tree);
    tree.Dispose();
}

TEST(NativeRBTree, ClearKeepsTheTreeUsable) {
    NativeRBTree<Keyed> tree(Allocator::Persistent);
    for (int i = 0; i < 100; ++i) tree.Add({i % 7, i}, true);
    tree.Clear();
    EXPECT_EQ(tree.count(), 0);
    EXPECT_TRUE(tree.head().isNull());
    EXPECT_TRUE(tree.tail().isNull());
    EXPECT_TRUE(Walk(tree).empty());
    tree.Add({4, 0}, true);
    EXPECT_EQ(Keys(tree), (std::vector<int>{4}));
    CheckTree(tree);
    tree.Dispose();
    EXPECT_THROW((void)tree.count(), Qk::InvalidOperationException);
}

TEST(NativeRBTree, EnumeratorFromAnInnerNode) {
    NativeRBTree<int> tree(Allocator::Persistent);
    NativeRBTree<int>::Node five;
    for (int v : {1, 3, 5, 7, 9}) {
        auto n = tree.Add(v, true);
        if (v == 5) five = n;
    }
    NativeRBTree<int>::Enumerator e(five);
    // The enumerator stands before its first value, so Current is refused until MoveNext has
    // succeeded.
    EXPECT_THROW((void)e.Current(), Qk::InvalidOperationException);
    std::vector<int> got;
    while (e.MoveNext()) got.push_back(e.Current());
    // From a given node the order is not ascending: the start value, then the smaller ones
    // downwards (3, 1), then the larger ones upwards (7, 9).
    EXPECT_EQ(got, (std::vector<int>{5, 3, 1, 7, 9}));
    EXPECT_FALSE(e.MoveNext());
    e.Reset();
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), 5);
    EXPECT_FALSE(NativeRBTree<int>::Enumerator().MoveNext());
    EXPECT_EQ(Walk(tree), (std::vector<int>{1, 3, 5, 7, 9}));
    tree.Dispose();
}

TEST(NativeRBTree, RegrowingAfterShrinkingAllocatesNothing) {
    NativeRBTree<Keyed> tree(Allocator::Persistent);
    // 7919 shares no factor with 500, so this gives 500 different keys in scattered order: 0, 419,
    // 338 and so on. It leaves the pool with as many nodes as a later round needs at its peak.
    for (int i = 0; i < 500; ++i) tree.Add({i * 7919 % 500, i}, true);
    tree.Clear();
    const uint64_t before = Qk::Memory::TotalAllocations(Allocator::Persistent);
    for (int round = 0; round < 3; ++round) {
        std::vector<NativeRBTree<Keyed>::Node> handles;
        for (int i = 0; i < 500; ++i) handles.push_back(tree.Add({i % 37, i}, true));
        // Half the nodes go back one by one and the rest through Clear; both routes must return
        // them, or the next round would have to allocate.
        for (size_t i = 0; i < handles.size(); i += 2) tree.Remove(handles[i]);
        tree.Clear();
    }
    EXPECT_EQ(Qk::Memory::TotalAllocations(Allocator::Persistent), before);
    tree.Dispose();
}

// An element type of its own gives the capacity test a pool no other test uses, so it can expect
// exact counts.
struct Capped {
    int v;
    auto operator<=>(const Capped&) const = default;
};

TEST(NativeRBTree, NodesBeyondTheCapacityAreReleased) {
    const int64_t live = Qk::Memory::LiveAllocations(Allocator::Persistent);
    NativeRBTree<Capped> tree(Allocator::Persistent, 2);
    // Fetched while the tree is alive, because the pool is read again after Dispose.
    auto* pool = tree.pool().pool();
    auto a = tree.Add({1}, true);
    tree.Add({2}, true);
    tree.Add({3}, true);
    ASSERT_EQ(pool->count(), 3);
    // Three nodes exist against a capacity of 2, so this one is released instead of joining the
    // free list.
    EXPECT_TRUE(tree.Remove(a));
    EXPECT_EQ(pool->count(), 2);
    EXPECT_EQ(pool->freeCount(), 0);
    tree.RemoveAt({2});  // two exist: kept
    EXPECT_EQ(pool->count(), 2);
    EXPECT_EQ(pool->freeCount(), 1);
    tree.Dispose();
    // Two nodes (each a node and a value block) stay pooled; nothing else is left.
    EXPECT_EQ(Qk::Memory::LiveAllocations(Allocator::Persistent), live + 2 * pool->count());
}

TEST(NativeRBTree, RandomRunMatchesMultiset) {
    // The fixed seed makes a failing step repeatable. Ops 0 to 4 add, 5 to 7 remove by value, 8
    // and 9 remove by handle; having only 64 keys keeps duplicates frequent.
    std::mt19937 rng(20261226);
    NativeRBTree<Keyed> tree(Allocator::Persistent);
    std::multiset<int> model;
    std::vector<NativeRBTree<Keyed>::Node> handles;
    int seq = 0;
    for (int step = 0; step < 6000; ++step) {
        const int op = static_cast<int>(rng() % 10);
        const int key = static_cast<int>(rng() % 64);
        if (op < 5) {
            const bool allowDup = (rng() % 4) != 0;
            auto h = tree.Add({key, seq++}, allowDup);
            if (!allowDup && model.count(key)) {
                ASSERT_TRUE(h.isNull());
            } else {
                ASSERT_TRUE(h.isVail());
                model.insert(key);
                handles.push_back(h);
            }
        } else if (op < 8) {
            const bool removed = tree.RemoveAt({key, 0});
            ASSERT_EQ(removed, model.count(key) > 0);
            // Erasing through an iterator drops one copy, as the tree does; erase(key) would drop
            // all equal keys. The removed value's handle stays in `handles`, which is how stale
            // handles reach the branch below.
            if (removed) model.erase(model.find(key));
        } else if (!handles.empty()) {
            const size_t i = rng() % handles.size();
            auto h = handles[i];
            handles[i] = handles.back();
            handles.pop_back();
            if (h.isVail()) {
                // The key is read first, because the handle is no longer valid once its value is
                // removed.
                const int k = h.value().key;
                ASSERT_TRUE(tree.Remove(h));
                model.erase(model.find(k));
            } else {
                ASSERT_FALSE(tree.Remove(h));
            }
        }
        if (step % 500 == 499) {
            tree.Clear();
            model.clear();
            handles.clear();
        }
        ASSERT_EQ(tree.count(), static_cast<int>(model.size()));
        ASSERT_EQ(Keys(tree), std::vector<int>(model.begin(), model.end())) << "step " << step;
        ASSERT_NO_FATAL_FAILURE(CheckTree(tree)) << "step " << step;
    }
    tree.Dispose();
}

struct Stress {
    int v;
    int id;
    // The subtraction cannot overflow, as the values run from 0 to 999. `id` takes no part in the
    // order.
    int CompareTo(const Stress& o) const { return v - o.v; }
};

// Four threads, each with its own tree over the one shared pool, add and remove at random. No node
// may be lost or handed out twice: in the end every node that exists is on the free list, once.
void RunPoolStress(int32_t capacity) {
    constexpr int kThreads = 4;
    constexpr int kSteps = 20000;
    auto* pool = Qk::NativeRBTreeNodePools::Of<Stress>();  // the shared pool
    std::vector<std::thread> threads;
    // The threads only count failures; the main thread reports them after the joins.
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, capacity, &failures] {
            NativeRBTree<Stress> tree(Allocator::Persistent, capacity);
            std::mt19937 rng(1000 + t);
            std::vector<NativeRBTree<Stress>::Node> live;
            for (int i = 0; i < kSteps; ++i) {
                // An empty list forces an add and a full one (200) a removal, so the removal
                // branch has a handle to pick and never takes a remainder by zero.
                if (live.size() < 200 && (rng() % 3 != 0 || live.empty())) {
                    live.push_back(tree.Add({static_cast<int>(rng() % 1000), t}, true));
                } else {
                    const size_t k = rng() % live.size();
                    // Another thread's id here would mean that one node was serving two trees.
                    if (live[k].value().id != t || !tree.Remove(live[k])) failures.fetch_add(1);
                    live[k] = live.back();
                    live.pop_back();
                }
            }
            if (tree.count() != static_cast<int>(live.size())) failures.fetch_add(1);
            tree.Dispose();
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
    // Holds only after the joins, when each tree has been disposed and its nodes are back.
    EXPECT_EQ(pool->freeCount(), pool->count());
    // Every free node appears once.
    std::set<NativeRBTreeNode*> seen;
    const int existing = pool->count();
    // Takes out as many nodes as exist. A node listed twice fails the insert.
    for (int i = 0; i < existing; ++i) EXPECT_TRUE(seen.insert(pool->Allocate()).second);
    EXPECT_EQ(pool->count(), existing);  // all came from the free list
    // The largest capacity makes the pool keep each node instead of releasing it.
    for (auto* n : seen) pool->Free(n, INT32_MAX);
    EXPECT_EQ(pool->freeCount(), pool->count());
}

TEST(NativeRBTreeNodePool, FourThreadsLoseNoNode) {
    RunPoolStress(INT32_MAX);
}

TEST(NativeRBTreeNodePool, FourThreadsWithACapacityLoseNoNode) {
    // Four trees of up to 200 values can need 800 nodes, so a limit of 300 makes the pool release
    // nodes while other threads are taking them.
    RunPoolStress(300);
}

}  // namespace
