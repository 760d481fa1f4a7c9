/*
 * Pins down the slot table's behaviour, first with small fixed cases and then with a long random
 * run. The fixed cases spell out exact handle numbers and error texts, so a change to slot reuse,
 * version counting or messages shows up here. The random run repeats each operation on plain
 * containers that predict the next handle, and compares the table with them after every step.
 */
#include "containers/ArrayHash.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace Qk {
namespace {

// Runs f and gives back the text of the exception it throws. A call that returns normally yields a
// marker text, so an expected error that does not occur fails the comparison instead of passing
// unnoticed.
std::string ErrorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<no exception>";
}

TEST(ArrayHash, HandlesOfANewTableAndLifoReuse) {
    ArrayHash<int> table(256);
    std::vector<uint64_t> h;
    for (int i = 0; i < 6; ++i) h.push_back(table.AddItem(i * 10));
    // Slot 0 with version 1 packs to (0 << 32) | 1 = 1.
    EXPECT_EQ(h[0], 1u);
    EXPECT_EQ(h[1], MakeHandle(1, 1));
    EXPECT_TRUE(table.RemoveItem(h[2]));
    EXPECT_TRUE(table.RemoveItem(h[5]));
    // Slot 2 was freed before slot 5, so 5 is on top of the stack and is handed out first; each
    // reuse raises the version from 1 to 2.
    EXPECT_EQ(table.AddItem(50), MakeHandle(5, 2));
    EXPECT_EQ(table.AddItem(20), MakeHandle(2, 2));
    // count() is the number of slots ever touched since construction or Clear, not of live values,
    // so removals and reuse leave it at 6.
    EXPECT_EQ(table.count(), 6u);
}

TEST(ArrayHash, RemovedValueStaysReadableUntilItsSlotIsReused) {
    ArrayHash<int> table(4);
    uint64_t h = table.AddItem(7);
    ASSERT_TRUE(table.RemoveItem(h));
    EXPECT_FALSE(table.Exists(h));
    // Removal only flags the slot and keeps version 1, and Get compares nothing but the version.
    // The next AddItem raises the version and ends this access.
    EXPECT_EQ(table.Get(h), 7);
    EXPECT_EQ(ErrorText([&] { (void)table.GetLive(h); }),
              "Arrayhash removed item error index: 0 version: 1");

    EXPECT_FALSE(table.RemoveItem(h));
    EXPECT_FALSE(table.RemoveItem(h, false));
    EXPECT_EQ(ErrorText([&] { table.RemoveItem(h, true); }), "Arrayhash repeat remove error!");

    uint64_t reused = table.AddItem(8);
    EXPECT_EQ(reused, MakeHandle(0, 2));
    EXPECT_FALSE(table.Exists(h));
    // The slot now holds version 2, so the old handle fails the version check before its removed
    // state is looked at.
    EXPECT_EQ(ErrorText([&] { table.Get(h); }),
              "Arrayhash check error index: 0 version: 1 destVersion: 2");
    EXPECT_EQ(ErrorText([&] { table.RemoveItem(h); }), "Arrayhash check error!");
    EXPECT_EQ(table.Get(reused), 8);  // failed calls changed nothing
    EXPECT_TRUE(table.Exists(reused));
}

TEST(ArrayHash, IndexBeyondTheSlotArrayIsOutOfRange) {
    ArrayHash<int> table(2);
    // Two slots have the indexes 0 and 1, so 2 is the first index outside. Even Exists throws here
    // instead of giving false.
    uint64_t far = MakeHandle(2, 1);
    EXPECT_THROW(table.Get(far), IndexOutOfRangeException);
    EXPECT_THROW(table.Exists(far), IndexOutOfRangeException);
    EXPECT_THROW(table.RemoveItem(far), IndexOutOfRangeException);
    EXPECT_THROW(ArrayHash<int>(0), std::invalid_argument);
}

TEST(ArrayHash, HandleZeroNeverResolves) {
    ArrayHash<int> table(256);
    table.AddItem(1);
    // Handle 0 means slot 0 at version 0, while slot 0 starts at version 1 when the table is
    // constructed.
    EXPECT_FALSE(table.Exists(0));
    EXPECT_EQ(ErrorText([&] { table.Get(0); }),
              "Arrayhash check error index: 0 version: 0 destVersion: 1");
}

TEST(ArrayHash, GrowthDoublesAndGivesVersionZeroSlots) {
    ArrayHash<int> table(256);
    std::vector<uint64_t> h;
    // The 257th add finds all 256 slots touched and the free stack empty, which doubles the table
    // to 512.
    for (int i = 0; i < 257; ++i) h.push_back(table.AddItem(i));
    EXPECT_EQ(table.capacity(), 512);
    // Only slots made by the constructor begin at version 1; those added by growth begin at 0.
    EXPECT_EQ(h[256], MakeHandle(256, 0));
    for (int i = 0; i < 257; ++i) ASSERT_EQ(table.Get(h[i]), i);
    // The versions agree here, 0 against 0, so it is the removed flag of an untouched slot that
    // makes the answer false.
    EXPECT_FALSE(table.Exists(MakeHandle(300, 0)));  // untouched slots hold nothing
    // A grown slot starts at version 0: once reused it reaches version 1.
    table.RemoveItem(h[256]);
    EXPECT_EQ(table.AddItem(9), MakeHandle(256, 1));

    // 2^29 doubles to 2^30, which is under the limit of 2^31 - 1; 2^30 would double to 2^31 and is
    // refused.
    EXPECT_EQ(ArrayHash<int>::GrownLength(1u << 29), 1u << 30);
    EXPECT_EQ(ErrorText([] { ArrayHash<int>::GrownLength(1u << 30); }),
              "Arrayhash arrayLength too large! error!");
}

TEST(ArrayHash, ClearForgetsValuesAndKeepsCapacity) {
    ArrayHash<std::string> table(1);
    uint64_t a = table.AddItem("a");
    // The single slot is taken, so this add grows the table to two slots.
    table.AddItem("b");
    table.RemoveItem(a);
    table.Clear();
    EXPECT_EQ(table.capacity(), 2);
    EXPECT_EQ(table.count(), 0u);
    EXPECT_EQ(table.freeCount(), 0u);
    // Slot 0 is back at version 1, so the new handle has the same number as a had before the
    // clear.
    EXPECT_EQ(table.AddItem("c"), 1u);
    EXPECT_EQ(table.Get(1), "c");
}

TEST(ArrayHash, ReferenceEditsInPlace) {
    struct Record {
        int power = 0;
        uint64_t next = 0;
    };
    ArrayHash<Record> table(256);
    uint64_t h = table.AddItem({3, 0});
    table.Get(h).power = 9;
    table[h].next = 42;
    EXPECT_EQ(table.Get(h).power, 9);
    EXPECT_EQ(table.Get(h).next, 42u);
}

// Reference model: live handles with their values, the free stack, the high-water mark.
TEST(ArrayHash, RandomOperationsAgreeWithAReferenceModel) {
    // A fixed seed makes every run replay the same steps, so a reported step number can be
    // reproduced.
    std::mt19937 rng(12345);
    ArrayHash<int> table(4);
    std::unordered_map<uint64_t, int> live;
    std::vector<uint64_t> liveOrder;  // for picking at random
    std::vector<uint64_t> dead;       // removed handles whose slot may or may not be reused
    std::vector<uint32_t> freeStack;  // expected free stack
    std::unordered_map<uint32_t, uint32_t> version;  // expected version per touched slot
    uint32_t highWater = 0;
    uint32_t capacity = 4;

    for (int step = 0; step < 10000; ++step) {
        // Out of 100: 50 add, 30 remove, 10 retry a removed handle, 9 overwrite and 1 may clear.
        // With nothing live the step adds, so later branches can pick from liveOrder.
        int op = int(rng() % 100);
        if (op < 50 || liveOrder.empty()) {
            int value = int(rng());
            uint64_t h = table.AddItem(value);
            uint32_t index;
            if (!freeStack.empty()) {
                index = freeStack.back();
                freeStack.pop_back();
                version[index] += 1;
            } else {
                index = highWater++;
                if (index >= capacity) capacity *= 2;
                // The first four slots come from the constructor and start at 1, grown ones at 0.
                // After a clear the model already has an entry for each slot up to the capacity,
                // and that entry is kept.
                if (!version.count(index)) version[index] = index < 4 ? 1 : 0;
            }
            ASSERT_EQ(h, MakeHandle(index, version[index])) << "step " << step;
            ASSERT_FALSE(live.count(h));
            live[h] = value;
            liveOrder.push_back(h);
        } else if (op < 80) {
            size_t pick = rng() % liveOrder.size();
            uint64_t h = liveOrder[pick];
            // The last handle fills the gap, which keeps removal cheap; the order of liveOrder
            // does not matter.
            liveOrder[pick] = liveOrder.back();
            liveOrder.pop_back();
            live.erase(h);
            ASSERT_TRUE(table.RemoveItem(h, true));
            freeStack.push_back(HandleIndex(h));
            dead.push_back(h);
        } else if (op < 90 && !dead.empty()) {
            uint64_t h = dead[rng() % dead.size()];
            // An equal version means the slot has not been reused, so a second removal just gives
            // false. Once it is reused, both RemoveItem and Get throw.
            if (version[HandleIndex(h)] == HandleVersion(h)) {
                ASSERT_FALSE(table.RemoveItem(h));
            } else {
                ASSERT_THROW(table.RemoveItem(h), std::runtime_error);
                ASSERT_THROW(table.Get(h), std::runtime_error);
            }
            ASSERT_FALSE(table.Exists(h));
        } else if (op < 99) {
            uint64_t h = liveOrder[rng() % liveOrder.size()];
            int value = int(rng());
            table[h] = value;
            live[h] = value;
        } else if (step % 7 == 0) {
            table.Clear();
            live.clear();
            liveOrder.clear();
            // Versions restart at 1 after a clear, so an old handle could match a new value and
            // can no longer be expected to fail.
            dead.clear();
            freeStack.clear();
            version.clear();
            // Clear also sets grown slots to version 1, not back to the 0 they had after growth.
            for (uint32_t i = 0; i < capacity; ++i) version[i] = 1;
            highWater = 0;
        }
        // Invariants after every step.
        ASSERT_EQ(table.count(), highWater);
        ASSERT_EQ(table.freeCount(), freeStack.size());
        ASSERT_EQ(uint32_t(table.capacity()), capacity);
        // Each touched slot is either live or waiting on the free stack, so the two add up to the
        // high-water mark.
        ASSERT_EQ(live.size() + freeStack.size(), highWater);
        for (auto& [h, value] : live) {
            ASSERT_TRUE(table.Exists(h));
            ASSERT_EQ(table.Get(h), value);
        }
    }
}

}  // namespace
}  // namespace Qk
