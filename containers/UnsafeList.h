#pragma once
// The unmanaged growable list: a header (element block, length, capacity, owning allocator) that
// keeps its address for the list's whole life; growth moves only the element block. Elements are
// plain values copied bitwise; the list itself is untyped and every operation takes the element
// size and alignment. UnsafeListEx<T> is the typed face over it.
#include <cstddef>
#include <cstdint>

#include "containers/Memory.h"

namespace Qk {

struct UnsafeList {
    void* Ptr = nullptr;
    int32_t Length = 0;
    int32_t Capacity = 0;
    Allocator allocator = Allocator::Invalid;

    // A new header from `label` with room for `initialCapacity` elements (0: no element block yet).
    static UnsafeList* Create(int32_t sizeOf, int32_t alignOf, int32_t initialCapacity,
                              Allocator label, bool clearMemory = false);
    // Frees the element block and the header; null does nothing.
    static void Destroy(UnsafeList* list);

    bool IsCreated() const { return Ptr != nullptr; }
    void Clear() { Length = 0; }

    // Makes room for at least `capacity` elements (never shrinks below the length).
    void Reserve(int32_t sizeOf, int32_t alignOf, int32_t capacity);
    // Sets the length, growing as needed; with `clearMemory` the new elements are zeroed.
    void Resize(int32_t sizeOf, int32_t alignOf, int32_t length, bool clearMemory);
    // Appends `count` elements copied from `src`, growing as needed.
    void AddRange(int32_t sizeOf, int32_t alignOf, const void* src, int32_t count);
    // Removes [begin, begin + count), keeping the order of the rest.
    void RemoveRange(int32_t sizeOf, int32_t begin, int32_t count);
    // Removes [begin, begin + count) by moving elements from the end into the hole.
    void RemoveRangeSwapBack(int32_t sizeOf, int32_t begin, int32_t count);

  private:
    void Realloc(int32_t sizeOf, int32_t alignOf, int32_t capacity);
};

}  // namespace Qk
