#pragma once
// ArrayHash<T>: the generational slot array behind every pooled record of the client. Values live
// inline in slots; each stored value gets a 64-bit handle, (slot index << 32) | slot version, which
// is never 0. A freed slot waits on a last-in-first-out stack and is reused with its version raised
// by one, so handles of the earlier value stop matching. The slot array doubles when full.
//
// A removed value stays readable through Get under its handle until the slot is reused (callers read
// the last contents of a record right after removing it); GetLive refuses removed slots.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "containers/Errors.h"

namespace Qk {

namespace ArrayHashDetail {
[[noreturn]] void ThrowCheckError(uint32_t index, uint32_t version, uint32_t destVersion);
[[noreturn]] void ThrowRemovedError(uint32_t index, uint32_t version);
[[noreturn]] void ThrowRemoveCheckError();
[[noreturn]] void ThrowRepeatRemove();
[[noreturn]] void ThrowTooLarge();
[[noreturn]] void ThrowBadSize();
}  // namespace ArrayHashDetail

inline constexpr uint32_t HandleIndex(uint64_t handle) { return uint32_t(handle >> 32); }
inline constexpr uint32_t HandleVersion(uint64_t handle) { return uint32_t(handle); }
inline constexpr uint64_t MakeHandle(uint32_t index, uint32_t version) {
    return (uint64_t(index) << 32) | version;
}

template <typename T>
class ArrayHash {
public:
    struct Chunk {
        T item{};
        uint32_t version = 0;
        int32_t removedState = 0;  // 1: no live value, 0: live
    };

    // `size` slots, each free-untouched with version 1. The size must be at least 1.
    explicit ArrayHash(int32_t size) {
        if (size < 1) ArrayHashDetail::ThrowBadSize();
        items_.resize(size_t(size), Chunk{T{}, 1, 1});
    }

    uint64_t AddItem(const T& item) {
        if (!freeItems_.empty()) {
            uint32_t index = freeItems_.back();
            Chunk& chunk = items_[index];
            chunk.item = item;  // may throw for a non-trivial T: nothing has changed yet
            freeItems_.pop_back();
            chunk.version += 1;
            chunk.removedState = 0;
            return MakeHandle(index, chunk.version);
        }
        if (count_ == items_.size()) {
            // Grown slots are all zero: default value, version 0, live state. The value is placed
            // before the new array replaces the old one, so a failed copy changes nothing.
            std::vector<Chunk> grown(GrownLength(uint32_t(items_.size())));
            std::move(items_.begin(), items_.end(), grown.begin());
            grown[count_].item = item;
            items_.swap(grown);
        } else {
            items_[count_].item = item;
        }
        uint32_t index = count_++;
        Chunk& chunk = items_[index];
        chunk.removedState = 0;
        return MakeHandle(index, chunk.version);
    }

    // The value under `handle`; the version must match the slot's.
    T& Get(uint64_t handle) { return ChunkAt(handle).item; }
    const T& Get(uint64_t handle) const { return const_cast<ArrayHash*>(this)->ChunkAt(handle).item; }
    T& operator[](uint64_t handle) { return Get(handle); }
    const T& operator[](uint64_t handle) const { return Get(handle); }

    // As Get, but a removed value is refused too.
    T& GetLive(uint64_t handle) {
        Chunk& chunk = ChunkAt(handle);
        if (chunk.removedState != 0) ArrayHashDetail::ThrowRemovedError(HandleIndex(handle), HandleVersion(handle));
        return chunk.item;
    }

    bool Exists(uint64_t handle) const {
        const Chunk& chunk = items_[CheckedIndex(handle)];
        return chunk.version == HandleVersion(handle) && chunk.removedState == 0;
    }

    bool RemoveItem(uint64_t handle) { return RemoveItem(handle, false); }
    bool RemoveItem(uint64_t handle, bool isCheckRemoveState) {
        uint32_t index = CheckedIndex(handle);
        Chunk& chunk = items_[index];
        if (chunk.version != HandleVersion(handle)) ArrayHashDetail::ThrowRemoveCheckError();
        if (chunk.removedState == 1) {
            if (isCheckRemoveState) ArrayHashDetail::ThrowRepeatRemove();
            return false;
        }
        freeItems_.push_back(index);  // may grow the stack: done before the slot changes
        chunk.removedState = 1;
        return true;
    }

    // Every slot back to its constructed state; the capacity stays. Handles from before the clear
    // are not invalidated: holders forget them together with the table's contents.
    void Clear() {
        for (Chunk& chunk : items_) chunk = Chunk{T{}, 1, 1};
        count_ = 0;
        freeItems_.clear();
    }

    // Calls f(handle, value) for every live value, in slot order.
    template <typename F>
    void ForEachLive(F&& f) {
        for (uint32_t i = 0; i < count_; ++i) {
            Chunk& chunk = items_[i];
            if (chunk.removedState == 0) f(MakeHandle(i, chunk.version), chunk.item);
        }
    }

    uint32_t count() const { return count_; }
    int32_t capacity() const { return int32_t(items_.size()); }
    size_t freeCount() const { return freeItems_.size(); }
    const Chunk& ChunkAtIndex(uint32_t index) const {
        if (index >= items_.size()) throw IndexOutOfRangeException();
        return items_[index];
    }

    // The length after doubling `length` slots; refuses to reach 2^31 - 1 slots.
    static uint32_t GrownLength(uint32_t length) {
        uint32_t doubled = length * 2u;
        if (doubled >= 2147483647u) ArrayHashDetail::ThrowTooLarge();
        return doubled;
    }

private:
    uint32_t CheckedIndex(uint64_t handle) const {
        uint32_t index = HandleIndex(handle);
        if (index >= items_.size()) throw IndexOutOfRangeException();
        return index;
    }
    Chunk& ChunkAt(uint64_t handle) {
        Chunk& chunk = items_[CheckedIndex(handle)];
        if (chunk.version != HandleVersion(handle))
            ArrayHashDetail::ThrowCheckError(HandleIndex(handle), HandleVersion(handle), chunk.version);
        return chunk;
    }

    uint32_t count_ = 0;
    std::vector<Chunk> items_;
    std::vector<uint32_t> freeItems_;
};

}  // namespace Qk
