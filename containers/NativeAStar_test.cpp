/*
 * Runs the path finder on small grids with hand-computed results, then on random grids against an
 * independent reachability search. The small cases fix the try budget, the clipping of rectangles,
 * the check states and the behaviour after Dispose. The allocation tests compare counters shared
 * by the whole process, so they work with differences from a starting value.
 */
#include "containers/NativeAStar.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Qk::NativeAStar;
using CheckType = NativeAStar::CheckType;

// Takes the queue by reference and empties it, so a later path.empty() check sees only what a
// later search added.
std::vector<int> Drain(std::queue<int32_t>& q) {
    std::vector<int> out;
    while (!q.empty()) {
        out.push_back(q.front());
        q.pop();
    }
    return out;
}

TEST(NativeAStar, StraightRowWithinTheTries) {
    NativeAStar finder(4, 4);
    std::queue<int32_t> path;
    // Cells 0, 1, 2 and 3 are taken off the list in turn, because the cell along the row has the
    // smaller distance at each step: 30 for cell 1 against 50 for cell 4. The fourth try takes the
    // end itself; with three tries the search stops just before it.
    EXPECT_TRUE(finder.FindPath(0, 3, path, 4));
    EXPECT_EQ(Drain(path), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_FALSE(finder.FindPath(0, 3, path, 3));
    EXPECT_TRUE(path.empty());
    // The queue is appended to, not emptied first.
    path.push(99);
    EXPECT_TRUE(finder.FindPath(0, 3, path, 10));
    EXPECT_EQ(Drain(path), (std::vector<int>{99, 3, 2, 1, 0}));
}

TEST(NativeAStar, StartIsEnd) {
    NativeAStar finder(4, 4);
    std::queue<int32_t> path;
    // The start is taken off the list and found to be the end, which uses one try; with none left
    // even this search fails.
    EXPECT_TRUE(finder.FindPath(5, 5, path, 1));
    EXPECT_EQ(Drain(path), (std::vector<int>{5}));
    EXPECT_FALSE(finder.FindPath(5, 5, path, 0));
    EXPECT_TRUE(path.empty());
}

TEST(NativeAStar, BadIndicesAndBlockedCells) {
    NativeAStar finder(4, 4);
    std::queue<int32_t> path;
    // A 4 x 4 grid has indices 0 to 15, so 16 is the first one past its end.
    const std::pair<int, int> bad[] = {{-1, 3}, {3, -1}, {16, 3}, {0, 16}, {0, 17}};
    for (auto [s, e] : bad) EXPECT_FALSE(finder.FindPath(s, e, path, 100)) << s << "->" << e;
    finder.SetMapMoveEnable(0, false);
    EXPECT_FALSE(finder.FindPath(0, 3, path, 100));
    finder.SetMapMoveEnable(0, true);
    finder.SetMapMoveEnable(3, false);
    EXPECT_FALSE(finder.FindPath(0, 3, path, 1000));  // a blocked end is never reached
    EXPECT_TRUE(path.empty());
}

TEST(NativeAStar, EnclosedStartReportsNoPartialPath) {
    // The start's only neighbours are blocked: the open list runs empty in the very step that uses
    // up the last try. Nothing was found, so nothing is reported.
    NativeAStar finder(4, 4);
    // Cells 1 and 4 lie to the right of and above corner cell 0, so blocking them closes it in.
    finder.SetMapMoveEnable(1, false);
    finder.SetMapMoveEnable(4, false);
    std::queue<int32_t> path;
    EXPECT_FALSE(finder.FindPath(0, 15, path, 1));
    EXPECT_FALSE(finder.FindPath(0, 15, path, 100));
    EXPECT_TRUE(path.empty());
}

TEST(NativeAStar, RectanglesStopAtTheGridEdges) {
    NativeAStar finder(4, 4);
    // Cell 3 is the last column: a 2 x 1 rectangle there would leave the grid.
    EXPECT_FALSE(finder.CheckRangeMoveEnable(3, 2, 1));
    // Only cell 3 is changed: the second column of the rectangle would be column 4, which is
    // outside the grid.
    finder.SetMapMoveEnable(3, 2, 1, false);
    EXPECT_FALSE(finder.CheckMoveEnable(3));
    EXPECT_TRUE(finder.CheckMoveEnable(4));  // the next row's first cell is left alone
    // A width of 0 makes the rectangle empty, so the height of 5 is not compared with the grid.
    EXPECT_TRUE(finder.CheckRangeMoveEnable(0, 0, 5));
    EXPECT_TRUE(finder.CheckRangeMoveEnable(0, 3, 4));
    EXPECT_FALSE(finder.CheckRangeMoveEnable(0, 3, 5));  // passes the last row
    EXPECT_FALSE(finder.CheckRangeMoveEnable(-1, 1, 1));
    EXPECT_FALSE(finder.CheckRangeMoveEnable(0, 4, 1));  // covers cell 3
    finder.SetMapMoveEnable(5, 2, 2, false);             // cells 5, 6, 9, 10
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(finder.CheckMoveEnable(i), !(i == 3 || i == 5 || i == 6 || i == 9 || i == 10))
            << i;
    // A start index outside the grid drops the whole rectangle; it is not clipped to the part that
    // might fall inside.
    finder.SetMapMoveEnable(-4, 3, 3, false);  // outside: ignored
    finder.SetMapMoveEnable(99, false);
    EXPECT_FALSE(finder.CheckMoveEnable(16));
    EXPECT_FALSE(finder.CheckMoveEnable(-1));
}

TEST(NativeAStar, BlockingResetsTheCheckState) {
    NativeAStar finder(4, 4);
    std::queue<int32_t> path;
    ASSERT_TRUE(finder.FindPath(0, 3, path, 10));
    EXPECT_EQ(finder.GetCheckType(1), CheckType::NEVER_CHECK);
    // Cell 5 entered the open list when cell 1 was expanded, at distance 10 * 3 + 10 = 40. Cells 2
    // and 3 came in at 20 and 10 and were taken first, so cell 5 was still waiting when the end
    // was found.
    EXPECT_EQ(finder.GetCheckType(5), CheckType::CHECKING);
    finder.SetMapMoveEnable(5, false);
    finder.SetMapMoveEnable(5, true);
    EXPECT_EQ(finder.GetCheckType(5), CheckType::UN_CHECKED);
    EXPECT_TRUE(finder.CheckMoveEnable(5));
}

TEST(NativeAStar, WidthMustBeAPowerOfTwo) {
    EXPECT_THROW(NativeAStar(6, 4), std::invalid_argument);
    EXPECT_THROW(NativeAStar(0, 4), std::invalid_argument);
    EXPECT_THROW(NativeAStar(4, 0), std::invalid_argument);
}

TEST(NativeAStar, DisposeLeavesNothing) {
    const int64_t live = Qk::Memory::LiveAllocations(Qk::Allocator::Persistent);
    // The node pool is shared with the other finders in this process, so only its growth during
    // this test is compared.
    const int pooled = Qk::NativeRBTreeNodePools::Of<NativeAStar::PathKey>()->count();
    {
        NativeAStar finder(8, 8);
        std::queue<int32_t> path;
        EXPECT_TRUE(finder.FindPath(0, 63, path, 1000));
        // Dispose runs three times in all, counting the destructor at the end of the scope.
        finder.Dispose();
        finder.Dispose();
        EXPECT_FALSE(finder.isCreated());
        EXPECT_FALSE(finder.FindPath(0, 1, path, 10));
    }
    const int pooledNow = Qk::NativeRBTreeNodePools::Of<NativeAStar::PathKey>()->count();
    // Only open-list nodes kept by the shared pool remain (a node and its value block each).
    EXPECT_EQ(Qk::Memory::LiveAllocations(Qk::Allocator::Persistent),
              live + 2 * (pooledNow - pooled));
}

TEST(NativeAStar, RepeatedSearchesAllocateNothing) {
    NativeAStar finder(16, 16);
    // Blocks column 3 in rows 0 to 11, so the path has to go round through rows 12 to 15.
    finder.SetMapMoveEnable(3, 1, 12, false);
    std::queue<int32_t> path;
    // The first search is left out of the measurement because it may still have to allocate nodes
    // and grow lists; the repeats must get by with what it left.
    ASSERT_TRUE(finder.FindPath(0, 255, path, 1000));
    const uint64_t before = Qk::Memory::TotalAllocations(Qk::Allocator::Persistent);
    for (int i = 0; i < 20; ++i) {
        std::queue<int32_t> again;
        ASSERT_TRUE(finder.FindPath(0, 255, again, 1000));
        ASSERT_EQ(again.size(), path.size());
    }
    EXPECT_EQ(Qk::Memory::TotalAllocations(Qk::Allocator::Persistent), before);
}

// Breadth-first reachability as the reference.
bool Reachable(const NativeAStar& f, int start, int end) {
    // Whether the start itself is walkable is not tested here; the caller combines the result with
    // that check.
    std::vector<bool> seen(f.length());
    std::vector<int> todo{start};
    seen[start] = true;
    while (!todo.empty()) {
        // Cells are taken from the back, so the newest is expanded first. The order does not
        // affect the answer, as every cell that is seen gets expanded unless the end turns up
        // before.
        int c = todo.back();
        todo.pop_back();
        if (c == end) return true;
        int x = c % f.width(), y = c / f.width();
        const int d[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
        for (auto& s : d) {
            int nx = x + s[0], ny = y + s[1];
            if (nx < 0 || ny < 0 || nx >= f.width() || ny >= f.height()) continue;
            int n = nx + ny * f.width();
            if (!seen[n] && f.CheckMoveEnable(n)) seen[n] = true, todo.push_back(n);
        }
    }
    return false;
}

TEST(NativeAStar, RandomGridsAgreeWithReachability) {
    // A fixed seed gives the same grids on every run, so a failing round number can be reproduced.
    std::mt19937 rng(7);
    NativeAStar finder(16, 12);
    for (int round = 0; round < 300; ++round) {
        // About 30 percent of the cells are blocked, and each cell is set anew, so nothing of the
        // previous round's layout remains.
        for (int i = 0; i < finder.length(); ++i) finder.SetMapMoveEnable(i, rng() % 100 >= 30);
        const int start = static_cast<int>(rng() % finder.length());
        const int end = static_cast<int>(rng() % finder.length());
        std::queue<int32_t> q;
        // A search expands a cell at most once, so this many tries cannot run out and false can
        // only mean that there is no path.
        const bool found = finder.FindPath(start, end, q, finder.length() + 1);
        const bool expected = finder.CheckMoveEnable(start) && finder.CheckMoveEnable(end) &&
                              Reachable(finder, start, end);
        ASSERT_EQ(found, expected) << "round " << round;
        std::vector<int> path = Drain(q);
        if (!found) {
            ASSERT_TRUE(path.empty());
            continue;
        }
        ASSERT_EQ(path.front(), end);
        ASSERT_EQ(path.back(), start);
        for (size_t i = 1; i < path.size(); ++i) {
            const int a = path[i - 1], b = path[i];
            // The 16 here must match the finder's width. A distance of 1 also rules out a step
            // that wraps from the end of one row to the start of the next.
            const int manhattan = std::abs(a % 16 - b % 16) + std::abs(a / 16 - b / 16);
            ASSERT_EQ(manhattan, 1) << "round " << round;
            ASSERT_TRUE(finder.CheckMoveEnable(b));
        }
    }
}

}  // namespace
