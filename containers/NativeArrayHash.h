#pragma once
// NativeArrayHash<T>: the unmanaged twin of ArrayHash. It gives out the same 64-bit handles (slot
// index in the upper 32 bits, slot version in the lower 32), but its slots, its slot count and its
// free-index stack live in three unmanaged lists, so the table is a plain value of three addresses:
// copies alias one table, and the creator disposes it once.
//
// The indexer trusts its handle (debug builds check the slot index); Exists tells whether a handle
// is live; RemoveItem frees only the slot that the handle names at its version, so a stale handle
// never frees the value that has since taken its slot. Operations on a table that is not created
// (or disposed) throw NullReferenceException before changing anything.
#include <cstdint>
#include <type_traits>

#include "containers/UnsafeListEx.h"

namespace Qk {

template <typename T>
class NativeArrayHash {
    static_assert(std::is_trivially_copyable_v<T>,
                  "NativeArrayHash holds plain values copied bitwise");

  public:
    struct Chunk {
        T item;
        uint32_t version;
        int32_t addState;  // 1: live, 0: free
    };

    class Enumerator {
      public:
        Enumerator(UnsafeListEx<Chunk> items, UnsafeListEx<int32_t> count)
            : items_(items), count_(count) {}

        // Steps to the next live slot, in ascending index order.
        bool MoveNext() {
            for (;;) {
                ++index_;
                if (index_ >= items_.Length() || index_ >= count_[0]) return false;
                if (items_[index_].addState == 1) return true;
            }
        }
        T& CurrentData() const { return items_[index_].item; }
        // The live handle of the current slot.
        uint64_t CurrentHandle() const {
            return (static_cast<uint64_t>(static_cast<uint32_t>(index_)) << 32) |
                   items_[index_].version;
        }

      private:
        int32_t index_ = -1;
        UnsafeListEx<Chunk> items_;
        UnsafeListEx<int32_t> count_;
    };

    NativeArrayHash() = default;
    NativeArrayHash(Allocator allocator, int32_t size)
        : count_(1, Allocator::Persistent), items_(size, allocator), freeItems_(1, allocator) {
        count_.Add(0);
    }

    bool isCreated() const { return items_.IsCreated() && freeItems_.IsCreated(); }

    // The item of the handle's slot; neither its version nor its state is compared.
    T& operator[](uint64_t handle) const { return items_[SlotOf(handle)].item; }

    bool Exists(uint64_t handle) const {
        const int32_t index = SlotOf(handle);
        if (index < 0 || index >= items_.Length()) return false;
        const Chunk& chunk = items_[index];
        return chunk.version == static_cast<uint32_t>(handle) && chunk.addState != 0;
    }

    uint64_t AddItem(const T& item) {
        int32_t& count = count_[0];
        uint32_t index;
        if (!freeItems_.isEmpty()) {
            const int32_t last = freeItems_.Length() - 1;
            index = freeItems_[last];
            freeItems_.RemoveAtSwapBack(last);
            Chunk& chunk = items_[static_cast<int32_t>(index)];
            chunk.version += 1;
            chunk.addState = 1;
            chunk.item = item;
            return (static_cast<uint64_t>(index) << 32) | chunk.version;
        }
        items_.Add(Chunk{});
        index = static_cast<uint32_t>(count);
        count += 1;
        Chunk& chunk = items_[static_cast<int32_t>(index)];
        chunk.version = 1;
        chunk.addState = 1;
        chunk.item = item;
        return (static_cast<uint64_t>(index) << 32) | 1u;
    }

    // Frees the handle's slot; true when the handle was live. A repeated or stale removal, and a
    // handle outside the table, return false. `isCheckRemoveState` has no effect.
    bool RemoveItem(uint64_t handle, bool isCheckRemoveState = false) {
        if (!Exists(handle)) return false;
        const int32_t index = SlotOf(handle);
        items_[index].addState = 0;
        freeItems_.Add(static_cast<uint32_t>(index));
        return true;
    }

    Enumerator GetEnumerator() const { return Enumerator(items_, count_); }

    // Slot count (high-water mark since creation or the last Clear).
    int32_t count() const { return count_[0]; }

    // Every slot becomes untouched; capacities are kept. Handles given out before can match new
    // values at the same index afterwards.
    void Clear() {
        count_[0] = 0;
        items_.Clear();
        freeItems_.Clear();
    }

    // Disposes each list that is attached; a second Dispose does nothing.
    void Dispose() {
        if (items_.GetInnerValue()) items_.Dispose();
        if (freeItems_.GetInnerValue()) freeItems_.Dispose();
        if (count_.GetInnerValue()) count_.Dispose();
    }

  private:
    static int32_t SlotOf(uint64_t handle) { return static_cast<int32_t>(handle >> 32); }

    UnsafeListEx<int32_t> count_;
    UnsafeListEx<Chunk> items_;
    UnsafeListEx<uint32_t> freeItems_;
};

}  // namespace Qk
