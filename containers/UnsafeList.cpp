/*
 * Manages the storage of an untyped list, computing offsets and byte counts from the element size
 * passed in, so one list must be given the same size and alignment throughout its life. Resize and
 * AddRange ask Reserve for room, Reserve picks the new capacity and Realloc swaps the element
 * block. Header and elements both come from the allocator recorded in the header. Removal closes
 * the gap in place and leaves the capacity as it was.
 */
#include "containers/UnsafeList.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

namespace Qk {

namespace {
// Divided by the element size to get a slot count: 8-byte elements get at least 16 slots, while
// for elements over 128 bytes the quotient is 0 and other terms decide.
constexpr int32_t kMinGrowBytes = 128;
}  // namespace

UnsafeList* UnsafeList::Create(int32_t sizeOf, int32_t alignOf, int32_t initialCapacity,
                               Allocator label, bool clearMemory) {
    if (initialCapacity < 0) throw std::invalid_argument("UnsafeList: negative capacity");
    auto* list =
        static_cast<UnsafeList*>(Memory::Malloc(sizeof(UnsafeList), alignof(UnsafeList), label));
    // Malloc returns raw memory; the member defaults must be in place before Realloc reads Ptr and
    // Length.
    new (list) UnsafeList();
    list->allocator = label;
    if (initialCapacity > 0) {
        // No caller holds the header yet, so a failed block allocation has to release it here.
        try {
            list->Realloc(sizeOf, alignOf, initialCapacity);
        } catch (...) {
            Memory::Free(list, label);
            throw;
        }
        if (clearMemory) Memory::Clear(list->Ptr, size_t(initialCapacity) * size_t(sizeOf));
    }
    return list;
}

void UnsafeList::Destroy(UnsafeList* list) {
    if (list == nullptr) return;
    Allocator label = list->allocator;
    Memory::Free(list->Ptr, label);
    list->Ptr = nullptr;
    list->Length = 0;
    list->Capacity = 0;
    Memory::Free(list, label);
}

void UnsafeList::Realloc(int32_t sizeOf, int32_t alignOf, int32_t capacity) {
    // Allocated before the old block is touched: if this throws, the list still describes its old
    // elements.
    void* block = Memory::Malloc(size_t(capacity) * size_t(sizeOf), size_t(alignOf), allocator);
    if (Ptr != nullptr) {
        Memory::Copy(block, Ptr, size_t(std::min(Length, capacity)) * size_t(sizeOf));
        Memory::Free(Ptr, allocator);
    }
    Ptr = block;
    Capacity = capacity;
    Length = std::min(Length, capacity);
}

void UnsafeList::Reserve(int32_t sizeOf, int32_t alignOf, int32_t capacity) {
    // The null test lets a list without a block get one even when asked for 0 slots.
    if (capacity <= Capacity && Ptr != nullptr) return;
    if (capacity <= 0) capacity = 1;
    // Doubling keeps appends amortised constant; the new block holds at least what was asked and at
    // least kMinGrowBytes, so that short lists of small rows reach their working size in one step.
    int64_t grown = std::max<int64_t>(
        {int64_t(capacity), int64_t(Capacity) * 2, int64_t(kMinGrowBytes / sizeOf), 1});
    // Doubling a capacity above 1073741823 leaves the int32_t range, hence the 64-bit arithmetic
    // and this cap before the cast.
    grown = std::min<int64_t>(grown, std::numeric_limits<int32_t>::max());
    Realloc(sizeOf, alignOf, int32_t(grown));
}

void UnsafeList::Resize(int32_t sizeOf, int32_t alignOf, int32_t length, bool clearMemory) {
    if (length < 0) throw std::invalid_argument("UnsafeList: negative length");
    if (length > Capacity) Reserve(sizeOf, alignOf, length);
    // Runs after Reserve, which may replace Ptr, and before Length changes, because the old length
    // marks where the new elements start.
    if (clearMemory && length > Length)
        Memory::Clear(static_cast<char*>(Ptr) + size_t(Length) * size_t(sizeOf),
                      size_t(length - Length) * size_t(sizeOf));
    Length = length;
}

void UnsafeList::AddRange(int32_t sizeOf, int32_t alignOf, const void* src, int32_t count) {
    if (count <= 0) return;
    int64_t needed = int64_t(Length) + count;
    if (needed > std::numeric_limits<int32_t>::max())
        throw std::length_error("UnsafeList: too many elements");
    if (needed > Capacity || Ptr == nullptr) {
        // The source may lie in this list's own block (appending a list to itself): find it again
        // after the block has moved.
        auto* base = static_cast<const char*>(Ptr);
        auto* from = static_cast<const char*>(src);
        bool inside =
            base != nullptr && from >= base && from < base + size_t(Length) * size_t(sizeOf);
        size_t offset = inside ? size_t(from - base) : 0;
        // Frees the old block, after which only the byte offset can locate a source that lay
        // inside it.
        Reserve(sizeOf, alignOf, int32_t(needed));
        if (inside) src = static_cast<const char*>(Ptr) + offset;
    }
    Memory::Move(static_cast<char*>(Ptr) + size_t(Length) * size_t(sizeOf), src,
                 size_t(count) * size_t(sizeOf));
    Length = int32_t(needed);
}

void UnsafeList::RemoveRange(int32_t sizeOf, int32_t begin, int32_t count) {
    if (count <= 0) return;
    int32_t end = begin + count;
    auto* base = static_cast<char*>(Ptr);
    // Source and target overlap when more elements follow the gap than were removed, so this is a
    // Move rather than a Copy.
    Memory::Move(base + size_t(begin) * size_t(sizeOf), base + size_t(end) * size_t(sizeOf),
                 size_t(Length - end) * size_t(sizeOf));
    Length -= count;
}

// Removing index 1 from a, b, c, d gives end 2 and moved 1, so d lands in slot 1 and the result is
// a, d, c. The source starts at or beyond end, so it cannot overlap the hole.
void UnsafeList::RemoveRangeSwapBack(int32_t sizeOf, int32_t begin, int32_t count) {
    if (count <= 0) return;
    int32_t end = begin + count;
    // Fill the hole with as many elements from the tail as lie beyond it.
    int32_t moved = std::min(count, Length - end);
    auto* base = static_cast<char*>(Ptr);
    Memory::Copy(base + size_t(begin) * size_t(sizeOf),
                 base + size_t(Length - moved) * size_t(sizeOf), size_t(moved) * size_t(sizeOf));
    Length -= count;
}

}  // namespace Qk
