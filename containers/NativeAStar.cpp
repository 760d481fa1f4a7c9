/*
 * Finds a path over a grid by repeatedly expanding the open cell closest to the end. Reach puts a
 * cell's key both in the ordered open list and in a per-cell array; FindPath takes keys from the
 * list and, once the end comes up, walks the array's parent links back to the start. Each search
 * first undoes the check states left by the one before. Check states, open list and keys belong to
 * the finder, so one finder can run only one search at a time.
 */
#include "containers/NativeAStar.h"

#include <bit>
#include <cstdlib>
#include <stdexcept>

namespace Qk {

namespace {

// The memory is raw and no constructors run, so elements must be written before they are read. The
// count must not be negative, since the cast to size_t would turn it into a huge size.
template <typename T>
T* AllocArray(int32_t count) {
    return static_cast<T*>(
        Memory::Malloc(sizeof(T) * static_cast<size_t>(count), alignof(T), Allocator::Persistent));
}

}  // namespace

NativeAStar::NativeAStar(int32_t width, int32_t height) {
    // The sign test is needed beside the bit test: INT32_MIN cast to unsigned is 2^31, which has a
    // single bit set.
    if (width <= 0 || !std::has_single_bit(static_cast<uint32_t>(width)))
        throw std::invalid_argument("NativeAStar: the width must be a power of two");
    if (height <= 0) throw std::invalid_argument("NativeAStar: the height must be positive");
    // The product is taken in 64 bits because 65536 * 65536 would not fit in 32. Passing this
    // check makes the plain 32-bit product for length_ exact.
    if (static_cast<int64_t>(width) * height > INT32_MAX)
        throw std::invalid_argument("NativeAStar: the grid is too large");
    width_ = width;
    height_ = height;
    // With width 16 the shift is 4, so index 37 splits into x = 37 & 15 = 5 and y = 37 >> 4 = 2.
    widthShift_ = std::countr_zero(static_cast<uint32_t>(width));
    length_ = width * height;

    movePoints_ = AllocArray<Point>(PATH_DIRECTION_COUNT);
    movePoints_[PATH_DIRECTION_UP] = {0, 1};
    movePoints_[PATH_DIRECTION_DOWN] = {0, -1};
    movePoints_[PATH_DIRECTION_LEFT] = {-1, 0};
    movePoints_[PATH_DIRECTION_RIGHT] = {1, 0};

    mapNodes_ = AllocArray<AStarNode>(length_);
    // A flag of 1 means walkable with check state UN_CHECKED.
    for (int32_t i = 0; i < length_; ++i) mapNodes_[i] = {1, i};

    sortNodes_ = NativeRBTree<PathKey>(Allocator::Persistent, length_);
    checkedIndices_ = UnsafeListEx<int32_t>(16, Allocator::Persistent);
    // Left unfilled: an entry is written by Reach and read only for cells reached in the current
    // search.
    mapIndex2Key_ = AllocArray<PathKey>(length_);
}

bool NativeAStar::CheckMoveEnable(int32_t mapIndex) const {
    if (!mapNodes_ || mapIndex < 0 || mapIndex >= length_) return false;
    return mapNodes_[mapIndex].moveEnable();
}

bool NativeAStar::CheckRangeMoveEnable(int32_t mapIndex, int32_t width, int32_t height) const {
    // This test comes first, so an empty rectangle gives true even for an index outside the grid
    // or after Dispose.
    if (width <= 0 || height <= 0) return true;
    if (!mapNodes_ || mapIndex < 0 || mapIndex >= length_) return false;
    const int32_t x = mapIndex & (width_ - 1);
    const int32_t y = mapIndex >> widthShift_;
    for (int32_t i = 0; i < width; ++i) {
        for (int32_t j = 0; j < height; ++j) {
            // The 64-bit sums keep a very large width or height from overflowing before the edge
            // tests see it.
            const int64_t cx = int64_t(x) + i;
            const int64_t cy = int64_t(y) + j;
            if (cx >= width_ || cy >= height_) return false;
            if (!mapNodes_[cx + (cy << widthShift_)].moveEnable()) return false;
        }
    }
    return true;
}

void NativeAStar::SetMapMoveEnable(int32_t mapIndex, bool isEnable) {
    if (!mapNodes_ || mapIndex < 0 || mapIndex >= length_) return;
    mapNodes_[mapIndex].setMoveEnable(isEnable);
}

void NativeAStar::SetMapMoveEnable(int32_t mapIndex, int32_t width, int32_t height, bool isEnable) {
    if (!mapNodes_ || mapIndex < 0 || mapIndex >= length_) return;
    const int32_t x = mapIndex & (width_ - 1);
    const int32_t y = mapIndex >> widthShift_;
    for (int32_t i = 0; i < width; ++i) {
        const int64_t cx = int64_t(x) + i;
        // Leaving the loop here clips the rectangle; without it, column 4 of a 4-wide grid would
        // address the first cell of the next row.
        if (cx >= width_) break;
        for (int32_t j = 0; j < height; ++j) {
            const int64_t cy = int64_t(y) + j;
            if (cy >= height_) break;
            mapNodes_[cx + (cy << widthShift_)].setMoveEnable(isEnable);
        }
    }
}

NativeAStar::CheckType NativeAStar::GetCheckType(int32_t mapIndex) const {
    if (!mapNodes_ || mapIndex < 0 || mapIndex >= length_) return CheckType::UN_CHECKED;
    return mapNodes_[mapIndex].checkType();
}

// Gives 10 * (dx + dy) plus a constant 10, so the steps already walked do not influence the order.
// In a 4-wide grid, cell 1 with end 3 gets 10 * 2 + 10 = 30.
int32_t NativeAStar::ComputeAStarNode(int32_t mapIndex, int32_t parentMapIndex,
                                      int32_t endMapIndex) const {
    const int32_t dx = std::abs((endMapIndex & (width_ - 1)) - (mapIndex & (width_ - 1)));
    const int32_t dy = std::abs((endMapIndex >> widthShift_) - (mapIndex >> widthShift_));
    return COST_DISTANCE * (dx + dy) + ComputeAStarNodeG(mapIndex, parentMapIndex);
}

void NativeAStar::Reach(const PathKey& key) {
    sortNodes_.Add(key, true);
    mapIndex2Key_[key.mapIndex] = key;
}

bool NativeAStar::FindPath(int32_t startMapIndex, int32_t endMapIndex,
                           std::queue<int32_t>& pathNodes, int32_t tryCount) {
    if (!mapNodes_ || startMapIndex < 0 || endMapIndex < 0 || startMapIndex >= length_ ||
        endMapIndex >= length_)
        return false;
    if (!mapNodes_[startMapIndex].moveEnable()) return false;

    sortNodes_.Clear();
    // Only cells touched by the previous search are reset, which is cheaper than sweeping the
    // grid. A cell can be listed twice, once as CHECKING and once as NEVER_CHECK, without harm,
    // and one blocked since then stays blocked because setCheckType keeps bit 0.
    for (int32_t index : checkedIndices_) mapNodes_[index].setCheckType(CheckType::UN_CHECKED);
    checkedIndices_.Clear();

    // The start is alone in the list, so its distance does not affect the order; the parent of -1
    // marks the end of the rebuild.
    Reach({INT32_MAX, startMapIndex, -1});
    while (sortNodes_.count() > 0) {
        // Taking the end cell off the list costs a try too, so a straight row of four cells needs
        // four.
        if (tryCount <= 0) return false;
        --tryCount;
        const NativeRBTree<PathKey>::Node head = sortNodes_.head();
        const PathKey key = head.value();
        if (key.mapIndex == endMapIndex) {
            // Rebuild from the end back to the start through the recorded parents.
            PathKey current = key;
            pathNodes.push(current.mapIndex);
            while (current.mapIndex != startMapIndex && current.parentMapIndex >= 0) {
                current = mapIndex2Key_[current.parentMapIndex];
                pathNodes.push(current.mapIndex);
            }
            return true;
        }
        sortNodes_.Remove(head);
        // Closing the cell before its neighbours are examined keeps it from being reached again,
        // so a cell is expanded at most once per search and the loop must end.
        mapNodes_[key.mapIndex].setCheckType(CheckType::NEVER_CHECK);
        checkedIndices_.Add(key.mapIndex);

        const int32_t x = key.mapIndex & (width_ - 1);
        const int32_t y = key.mapIndex >> widthShift_;
        for (int32_t d = 0; d < PATH_DIRECTION_COUNT; ++d) {
            const int32_t nx = x + movePoints_[d].x;
            const int32_t ny = y + movePoints_[d].y;
            // The bounds are tested on coordinates, not on the index: stepping right from x = 3 in
            // a 4-wide grid would otherwise land on the next row.
            if (!InGrid(nx, ny)) continue;
            const int32_t neighbour = nx + (ny << widthShift_);
            AStarNode& cell = mapNodes_[neighbour];
            // A cell that is already reached keeps its first parent, even if another route to it
            // turns up later.
            if (!cell.moveEnable() || cell.checkType() != CheckType::UN_CHECKED) continue;
            Reach(
                {ComputeAStarNode(neighbour, key.mapIndex, endMapIndex), neighbour, key.mapIndex});
            cell.setCheckType(CheckType::CHECKING);
            checkedIndices_.Add(neighbour);
        }
    }
    // The open list ran empty: the end cannot be reached (no partial path is reported).
    return false;
}

// Clearing mapNodes_ is what makes isCreated false and makes later searches return false instead
// of touching freed memory.
void NativeAStar::Dispose() {
    if (movePoints_) Memory::Free(movePoints_, Allocator::Persistent);
    if (mapNodes_) Memory::Free(mapNodes_, Allocator::Persistent);
    if (mapIndex2Key_) Memory::Free(mapIndex2Key_, Allocator::Persistent);
    movePoints_ = nullptr;
    mapNodes_ = nullptr;
    mapIndex2Key_ = nullptr;
    if (sortNodes_.isCreated()) sortNodes_.Dispose();
    if (checkedIndices_.GetInnerValue()) checkedIndices_.Dispose();
}

}  // namespace Qk
