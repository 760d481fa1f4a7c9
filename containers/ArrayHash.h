#pragma once
// ArrayHash<T>: the generational slot array behind every pooled record of the client. Values live
// inline in slots; each stored value gets a 64-bit handle, (slot index << 32) | slot version, which
// is never 0. A freed slot waits on a last-in-first-out stack and is reused with its version raised
// by one, so handles of the earlier value stop matching. The slot array doubles when full.
//
// A removed value stays readable through Get under its handle until the slot is reused (callers
// read the last contents of a record right after removing it); GetLive refuses removed slots.
#include <algorithm>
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
[[noreturn]] void ThrowOutOfRange();
}  // namespace ArrayHashDetail

inline constexpr uint32_t HandleIndex(uint64_t handle) {
    return uint32_t(handle >> 32);
}
inline constexpr uint32_t HandleVersion(uint64_t handle) {
    return uint32_t(handle);
}
inline constexpr uint64_t MakeHandle(uint32_t index, uint32_t version) {
    return (uint64_t(index) << 32) | version;
}

template <typename T>
class ArrayHash {
  public:
    // A slot's state: its current version and whether it holds a live value (removedState 0) or not
    // (1). The slots are kept as parallel arrays (versions, states, values): a lookup checks a
    // small hot array of versions and then reads the value from an array as dense as a plain
    // vector.
    struct Chunk {
        uint32_t version = 0;
        int32_t removedState = 0;
    };

    // `size` slots, each untouched with version 1. The size must be at least 1.
    explicit ArrayHash(int32_t size) {
        if (size < 1) ArrayHashDetail::ThrowBadSize();
        versions_.assign(size_t(size), 1u);
        removed_.assign(size_t(size), uint8_t(1));
        items_.resize(size_t(size));
    }

    uint64_t AddItem(const T& item) {
        if (!freeItems_.empty()) {
            uint32_t index = freeItems_.back();
            items_[index] = item;  // may throw for a non-trivial T: nothing has changed yet
            freeItems_.pop_back();
            versions_[index] += 1;
            removed_[index] = 0;
            return MakeHandle(index, versions_[index]);
        }
        if (count_ == versions_.size()) Grow();
        uint32_t index = count_;
        items_[index] = item;
        ++count_;
        removed_[index] = 0;
        return MakeHandle(index, versions_[index]);
    }

    // The value under `handle`; the version must match the slot's.
    T& Get(uint64_t handle) { return items_[CheckedVersion(handle)]; }
    const T& Get(uint64_t handle) const { return items_[CheckedVersion(handle)]; }
    T& operator[](uint64_t handle) { return Get(handle); }
    const T& operator[](uint64_t handle) const { return Get(handle); }

    // As Get, but a removed value is refused too.
    [[nodiscard]] T& GetLive(uint64_t handle) {
        uint32_t index = CheckedVersion(handle);
        if (removed_[index] != 0) ArrayHashDetail::ThrowRemovedError(index, HandleVersion(handle));
        return items_[index];
    }
    [[nodiscard]] const T& GetLive(uint64_t handle) const {
        return const_cast<ArrayHash*>(this)->GetLive(handle);
    }

    bool Exists(uint64_t handle) const {
        uint32_t index = CheckedIndex(handle);
        return versions_[index] == HandleVersion(handle) && removed_[index] == 0;
    }

    bool RemoveItem(uint64_t handle) { return RemoveItem(handle, false); }
    bool RemoveItem(uint64_t handle, bool isCheckRemoveState) {
        uint32_t index = CheckedIndex(handle);
        if (versions_[index] != HandleVersion(handle)) ArrayHashDetail::ThrowRemoveCheckError();
        if (removed_[index] != 0) {
            if (isCheckRemoveState) ArrayHashDetail::ThrowRepeatRemove();
            return false;
        }
        freeItems_.push_back(index);  // may grow the stack: done before the slot changes
        removed_[index] = 1;
        return true;
    }

    // Every slot back to its constructed state; the capacity stays. Handles from before the clear
    // are not invalidated: holders forget them together with the table's contents.
    void Clear() {
        std::fill(versions_.begin(), versions_.end(), 1u);
        std::fill(removed_.begin(), removed_.end(), uint8_t(1));
        for (T& item : items_) item = T{};
        count_ = 0;
        freeItems_.clear();
    }

    // Calls f(handle, value) for every live value, in slot order.
    template <typename F>
    void ForEachLive(F&& f) {
        for (uint32_t i = 0; i < count_; ++i)
            if (removed_[i] == 0) f(MakeHandle(i, versions_[i]), items_[i]);
    }

    uint32_t count() const { return count_; }
    int32_t capacity() const { return int32_t(versions_.size()); }
    size_t freeCount() const { return freeItems_.size(); }
    Chunk ChunkAtIndex(uint32_t index) const {
        if (index >= versions_.size()) ArrayHashDetail::ThrowOutOfRange();
        return Chunk{versions_[index], int32_t(removed_[index])};
    }

    // The length after doubling `length` slots; refuses to reach 2^31 - 1 slots.
    static uint32_t GrownLength(uint32_t length) {
        uint32_t doubled = length * 2u;
        if (doubled >= 2147483647u) ArrayHashDetail::ThrowTooLarge();
        return doubled;
    }

  private:
    // Doubles the slots. Grown slots have version 0 and no value (they are untouched: a handle
    // naming one does not exist). All arrays are reserved first, so a failure changes nothing.
    void Grow() {
        size_t length = GrownLength(uint32_t(versions_.size()));
        versions_.reserve(length);
        removed_.reserve(length);
        items_.reserve(length);
        versions_.resize(length, 0u);
        removed_.resize(length, uint8_t(1));
        items_.resize(length);
    }

    uint32_t CheckedIndex(uint64_t handle) const {
        uint32_t index = HandleIndex(handle);
        if (index >= versions_.size()) [[unlikely]]
            ArrayHashDetail::ThrowOutOfRange();
        return index;
    }
    uint32_t CheckedVersion(uint64_t handle) const {
        uint32_t index = CheckedIndex(handle);
        if (versions_[index] != HandleVersion(handle)) [[unlikely]]
            ArrayHashDetail::ThrowCheckError(index, HandleVersion(handle), versions_[index]);
        return index;
    }

    uint32_t count_ = 0;
    std::vector<uint32_t> versions_;
    std::vector<uint8_t> removed_;
    std::vector<T> items_;
    std::vector<uint32_t> freeItems_;
};

}  // namespace Qk
