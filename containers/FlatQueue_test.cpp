// The flat queue: first in, first out across interleaved pushes and pops; a queue that keeps
// draining keeps its room (no allocation once grown); one that never drains stays bounded.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "containers/FlatQueue.h"

namespace Qk {
namespace {

TEST(FlatQueue, KeepsOrderAcrossInterleavedPushesAndPops) {
    FlatQueue<int> q;
    std::vector<int> out;
    int next = 0;
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < round % 7 + 1; ++i) q.push_back(next++);
        for (int i = 0; i < round % 5 + 1 && !q.empty(); ++i) {
            out.push_back(q.front());
            q.pop_front();
        }
    }
    while (!q.empty()) {
        out.push_back(q.front());
        q.pop_front();
    }
    ASSERT_EQ(out.size(), size_t(next));
    for (int i = 0; i < next; ++i) EXPECT_EQ(out[size_t(i)], i);
}

TEST(FlatQueue, IndexesAndIteratesFromTheFrontBothWays) {
    FlatQueue<int> q;
    for (int i = 0; i < 5; ++i) q.push_back(i);
    q.pop_front();
    q.pop_front();
    EXPECT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0], 2);
    EXPECT_EQ(q.back(), 4);
    EXPECT_EQ(std::vector<int>(q.begin(), q.end()), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(std::vector<int>(q.rbegin(), q.rend()), (std::vector<int>{4, 3, 2}));
}

TEST(FlatQueue, ADrainingQueueKeepsItsRoomAndAPoppedEntryIsReleased) {
    FlatQueue<std::shared_ptr<int>> q;
    for (int i = 0; i < 12; ++i) q.push_back(std::make_shared<int>(i));
    while (!q.empty()) q.pop_front();
    const size_t room = q.capacity();
    for (int cycle = 0; cycle < 100; ++cycle) {
        for (int i = 0; i < 12; ++i) q.push_back(nullptr);
        while (!q.empty()) q.pop_front();
    }
    EXPECT_EQ(q.capacity(), room);
    auto held = std::make_shared<int>(7);
    q.push_back(held);
    q.push_back(nullptr);
    q.pop_front();
    EXPECT_EQ(held.use_count(), 1);  // gone with its pop, not at the next drain
}

TEST(FlatQueue, AQueueThatNeverDrainsStaysBounded) {
    FlatQueue<int> q;
    q.push_back(0);
    for (int i = 1; i < 10000; ++i) {
        q.push_back(i);
        EXPECT_EQ(q.front(), i - 1);
        q.pop_front();
    }
    EXPECT_EQ(q.size(), 1u);
    EXPECT_EQ(q.front(), 9999);
    EXPECT_LT(q.capacity(), 256u);
}

}  // namespace
}  // namespace Qk
