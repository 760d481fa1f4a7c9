/*
 * Tests the packed list: its values stay contiguous while handles keep finding them after removals
 * move them. Small cases show the resulting order value by value, and a random run compares the
 * list with a vector of handle and value pairs that applies the same move-last-into-hole rule.
 * Position, handle and table entry must agree throughout, because a removal that updates only one
 * of them would leave a handle naming the wrong value.
 */
#include "containers/ArrayPoolList.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Qk {
namespace {

// Collects the values in position order through the enumerator, so the tests compare the packed
// order and not only lookups by handle.
template <typename T>
std::vector<T> Walk(ArrayPoolList<T>& list) {
    std::vector<T> out;
    auto it = list.GetEnumerator();
    while (it.MoveNext()) out.push_back(it.CurrentData());
    return out;
}

// For every position the handle table points back at that position.
template <typename T>
void ExpectInvariant(const ArrayPoolList<T>& list) {
    // Goes from position to handle to table entry and must arrive at the same position; a move
    // that forgot to update the entry would fail here.
    for (int32_t p = 0; p < list.Count(); ++p) {
        uint64_t h = list.HandleAt(p);
        ASSERT_TRUE(list.IsExist(h)) << "position " << p;
        ASSERT_EQ(list.hashArray().Get(h).index, p) << "position " << p;
    }
}

TEST(ArrayPoolList, RemovalMovesTheLastValueIntoTheHole) {
    ArrayPoolList<std::string> list;
    uint64_t a = list.AddItem("A");
    uint64_t b = list.AddItem("B");
    uint64_t c = list.AddItem("C");
    // B stands at position 1 and the last value C moves there, giving A, C. C's handle stays the
    // same, only its table entry changes from 2 to 1.
    list.RemoveItem(b);
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(list.Get(c), "C");
    EXPECT_EQ(list.HandleAt(1), c);
    ExpectInvariant(list);

    list.RemoveItem(c);  // last: nothing moves
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"A"}));
    list.RemoveItem(a);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(Walk(list).empty());
}

TEST(ArrayPoolList, RepeatedRemovalLeavesLiveValuesAlone) {
    ArrayPoolList<int> list;
    uint64_t a = list.AddItem(1);
    list.AddItem(2);
    uint64_t c = list.AddItem(3);
    EXPECT_TRUE(list.RemoveItem(a));
    // The table slot is not reused yet, so the call gives false before the count or any value is
    // touched.
    EXPECT_FALSE(list.RemoveItem(a));  // C now stands where A was
    // Removing position 0 from 1, 2, 3 moves 3 to the front, hence 3, 2 and not 2, 3.
    EXPECT_EQ(Walk(list), (std::vector<int>{3, 2}));
    EXPECT_EQ(list.Get(c), 3);
    ExpectInvariant(list);
}

TEST(ArrayPoolList, GrowthKeepsHandles) {
    ArrayPoolList<int> list;
    std::vector<uint64_t> handles;
    // One more than the initial 256 entries, so the value array, the handle array and the handle
    // table all double.
    for (int i = 0; i < 257; ++i) handles.push_back(list.AddItem(i));
    EXPECT_EQ(list.capacity(), 512);
    for (int i = 0; i < 257; ++i) ASSERT_EQ(list.Get(handles[i]), i);
}

TEST(ArrayPoolList, ClearThenAddStartsOver) {
    ArrayPoolList<int> list;
    list.AddItem(1);
    list.AddItem(2);
    list.Clear();
    EXPECT_TRUE(Walk(list).empty());
    // Clearing resets the table's versions, so the first handle is again slot 0 with version 1.
    EXPECT_EQ(list.AddItem(3), 1u);
}

TEST(ArrayPoolList, StaleHandleThrowsAfterItsSlotIsReused) {
    ArrayPoolList<int> list;
    uint64_t a = list.AddItem(1);
    list.AddItem(2);
    list.RemoveItem(a);
    EXPECT_FALSE(list.IsExist(a));
    uint64_t again = list.AddItem(3);
    // The new value takes the table slot freed by a, one version higher, though it stands at
    // position 1 in the list.
    EXPECT_EQ(again, MakeHandle(HandleIndex(a), HandleVersion(a) + 1));
    EXPECT_THROW(list.Get(a), std::runtime_error);
    EXPECT_THROW(list.RemoveItem(a), std::runtime_error);
    EXPECT_THROW(list.SetData(a, 9), std::runtime_error);
    // After the removal 2 moved to position 0 and 3 was appended behind it; the three refused
    // calls changed nothing.
    EXPECT_EQ(Walk(list), (std::vector<int>{2, 3}));
}

TEST(ArrayPoolList, EnumeratorSeesTheCountItStartedWithAndEditsInPlace) {
    ArrayPoolList<int> list;
    uint64_t a = list.AddItem(1);
    list.AddItem(2);
    auto it = list.GetEnumerator();
    // The enumerator copied the count of 2 when it was made, so this third value is not visited.
    list.AddItem(3);
    int seen = 0;
    while (it.MoveNext()) {
        ++seen;
        if (it.CurrentHandle() == a)
            it.SetValue(10);
        else
            it.CurrentData() += 100;
    }
    EXPECT_EQ(seen, 2);
#if QK_DEBUG_CHECKS
    // The last MoveNext left the index at 2, equal to the stored count, which the debug check
    // rejects.
    EXPECT_THROW(it.CurrentData(), IndexOutOfRangeException);  // past the end
#endif
    // The walk set 1 to 10 and raised 2 to 102; 3 lay beyond the stored count.
    EXPECT_EQ(Walk(list), (std::vector<int>{10, 102, 3}));
    list.SetData(a, 11);
    EXPECT_EQ(list[a], 11);
}

TEST(ArrayPoolList, RandomOperationsAgreeWithAReferenceModel) {
    std::mt19937 rng(777);
    ArrayPoolList<int> list;
    std::vector<std::pair<uint64_t, int>> model;  // in position order
    std::vector<uint64_t> removed;
    for (int step = 0; step < 10000; ++step) {
        // Out of 100: 50 add, 30 remove, 8 retry a removed handle, 11 overwrite and 1 clears; an
        // empty list forces an add.
        int op = int(rng() % 100);
        if (op < 50 || model.empty()) {
            int value = int(rng());
            model.emplace_back(list.AddItem(value), value);
        } else if (op < 80) {
            size_t p = rng() % model.size();
            uint64_t h = model[p].first;
            list.RemoveItem(h);
            // The same rule as in the list: the last pair fills the hole, so positions can be
            // compared one to one.
            model[p] = model.back();
            model.pop_back();
            removed.push_back(h);
        } else if (op < 88 && !removed.empty()) {
            uint64_t h = removed[rng() % removed.size()];
            ASSERT_FALSE(list.IsExist(h));
            // Either outcome is right: false while the table slot is unused, an exception once it
            // holds a newer version.
            try {
                EXPECT_FALSE(list.RemoveItem(h));
            } catch (const std::runtime_error&) {
                // the slot was reused since: the stale handle is refused
            }
        } else if (op < 99) {
            size_t p = rng() % model.size();
            int value = int(rng());
            list.SetData(model[p].first, value);
            model[p].second = value;
        } else {
            list.Clear();
            model.clear();
            // Handle numbers repeat after a clear, so the removed ones may become valid again and
            // must be dropped.
            removed.clear();
        }
        ASSERT_EQ(list.Count(), int32_t(model.size())) << "step " << step;
        for (int32_t p = 0; p < list.Count(); ++p) {
            ASSERT_EQ(list.HandleAt(p), model[size_t(p)].first) << "step " << step;
            ASSERT_EQ(list.Get(model[size_t(p)].first), model[size_t(p)].second);
            ASSERT_EQ(list.hashArray().Get(list.HandleAt(p)).index, p);
        }
        for (uint64_t h : removed) {
            bool stillLive = false;
            for (auto& [mh, v] : model) stillLive |= mh == h;
            if (!stillLive) {
                ASSERT_FALSE(list.IsExist(h));
            }
        }
        // Every step checks all the removed handles, so the oldest 32 are dropped once there are
        // more than 64 to keep the run short.
        if (removed.size() > 64) removed.erase(removed.begin(), removed.begin() + 32);
    }
}

}  // namespace
}  // namespace Qk
