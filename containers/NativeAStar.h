#pragma once
// NativeAStar: a path finder over a grid of walkable and blocked cells, moving in four directions,
// with all working data in unmanaged memory allocated once. The open list is a NativeRBTree of
// PathKey ordered by distance to the end (Manhattan distance, so the search heads straight for the
// end and the path it finds is not always the shortest one).
//
// Cells are numbered row by row: index = x + (y << widthShift); the width is a power of two.
// Rectangles stop at the grid's edges (they do not wrap into the next row), and a search that does
// not reach the end reports false.
#include <cstdint>
#include <queue>

#include "containers/NativeRBTree.h"
#include "containers/UnsafeListEx.h"

namespace Qk {

class NativeAStar {
  public:
    enum class CheckType : int32_t { UN_CHECKED = 0, CHECKING = 1, NEVER_CHECK = 2 };

    static constexpr int32_t PATH_DIRECTION_UP = 0;     // (0, +1)
    static constexpr int32_t PATH_DIRECTION_DOWN = 1;   // (0, -1)
    static constexpr int32_t PATH_DIRECTION_LEFT = 2;   // (-1, 0)
    static constexpr int32_t PATH_DIRECTION_RIGHT = 3;  // (+1, 0)
    static constexpr int32_t PATH_DIRECTION_COUNT = 4;
    static constexpr int32_t COST_DISTANCE = 10;

    struct Point {
        int32_t x;
        int32_t y;
    };

    struct AStarNode {
        int32_t flag;  // bit 0: walkable; the bits above: the check state
        int32_t mapIndex;

        bool moveEnable() const { return (flag & 1) != 0; }
        // Blocking a cell clears its whole word, so its check state returns to UN_CHECKED.
        void setMoveEnable(bool enable) { flag = enable ? (flag | 1) : 0; }
        CheckType checkType() const { return static_cast<CheckType>(flag >> 1); }
        void setCheckType(CheckType type) { flag = (static_cast<int32_t>(type) << 1) | (flag & 1); }
    };

    struct PathKey {
        int32_t distance;
        int32_t mapIndex;
        int32_t parentMapIndex;  // -1 for the start
        int CompareTo(const PathKey& o) const {
            return distance < o.distance ? -1 : (distance > o.distance ? 1 : 0);
        }
    };

    // `width` must be a power of two and `height` positive (std::invalid_argument otherwise).
    NativeAStar(int32_t width, int32_t height);
    ~NativeAStar() { Dispose(); }
    NativeAStar(const NativeAStar&) = delete;
    NativeAStar& operator=(const NativeAStar&) = delete;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t length() const { return length_; }
    bool isCreated() const { return mapNodes_ != nullptr; }

    // False for an index outside the grid.
    bool CheckMoveEnable(int32_t mapIndex) const;
    // Whether every cell of the rectangle from `mapIndex` towards higher columns and rows is
    // walkable; false when any part of it lies outside the grid; true for an empty rectangle.
    bool CheckRangeMoveEnable(int32_t mapIndex, int32_t width, int32_t height) const;
    // An index outside the grid is ignored.
    void SetMapMoveEnable(int32_t mapIndex, bool isEnable);
    // Sets the cells of the rectangle that lie inside the grid.
    void SetMapMoveEnable(int32_t mapIndex, int32_t width, int32_t height, bool isEnable);

    // Searches from start to end, taking at most `tryCount` cells off the open list. On success
    // appends the path to `pathNodes` from the end cell back to the start cell, both included.
    [[nodiscard]] bool FindPath(int32_t startMapIndex, int32_t endMapIndex,
                                std::queue<int32_t>& pathNodes, int32_t tryCount);

    // The check state a cell was left in by the last search (UN_CHECKED outside the grid).
    [[nodiscard]] CheckType GetCheckType(int32_t mapIndex) const;

    // Frees every block; safe to call twice.
    void Dispose();

  private:
    bool InGrid(int32_t x, int32_t y) const {
        return x >= 0 && x < width_ && y >= 0 && y < height_;
    }
    int32_t ComputeAStarNode(int32_t mapIndex, int32_t parentMapIndex, int32_t endMapIndex) const;
    static int32_t ComputeAStarNodeG(int32_t mapIndex, int32_t parentMapIndex) {
        return COST_DISTANCE;
    }
    void Reach(const PathKey& key);

    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t widthShift_ = 0;
    int32_t length_ = 0;
    AStarNode* mapNodes_ = nullptr;
    Point* movePoints_ = nullptr;
    NativeRBTree<PathKey> sortNodes_;
    UnsafeListEx<int32_t> checkedIndices_;
    // Per cell: a copy of the key it was reached with in the current search, kept after its entry
    // left the open list for the path rebuild. Valid for the start cell and for every cell whose
    // check state is not UN_CHECKED.
    PathKey* mapIndex2Key_ = nullptr;
};

}  // namespace Qk
