#pragma once
// ArrayPoolList<T>: values packed at the front of one array, walked in array order, each with a
// stable handle (ArrayHash rules) that keeps naming it when removals move it. Removal moves the
// last value into the hole. The value array and the handle table start at 256 entries and double.
//
// The values and their handles are kept in two parallel arrays so that a walk over the values
// touches nothing else.
#include <cstdint>
#include <vector>

#include "containers/ArrayHash.h"

namespace Qk {

template <typename T>
class ArrayPoolList {
  public:
    static constexpr int32_t kInitialLength = 256;

    struct HashNode {
        int32_t index = 0;
    };

    // Walks the values in position order over the count the list had when it was made; values may
    // be changed during a walk, but adding or removing is not allowed (collect and remove after).
    class Enumerator {
      public:
        bool MoveNext() { return ++index_ < currentCount_; }
        T& CurrentData() const { return list_->data_[Position()]; }
        uint64_t CurrentHandle() const { return list_->handles_[Position()]; }
        void SetValue(const T& item) const { list_->data_[Position()] = item; }

      private:
        friend class ArrayPoolList;
        size_t Position() const {
            if constexpr (QK_DEBUG_CHECKS) {
                if (index_ < 0 || index_ >= currentCount_) throw IndexOutOfRangeException();
            }
            return size_t(index_);
        }
        explicit Enumerator(ArrayPoolList* list)
            : currentCount_(list->currentCount_), list_(list) {}
        int32_t index_ = -1;
        int32_t currentCount_;
        ArrayPoolList* list_;
    };

    ArrayPoolList() : data_(kInitialLength), handles_(kInitialLength), hashArray_(kInitialLength) {}

    uint64_t AddItem(const T& item) {
        int32_t p = currentCount_;
        if (size_t(p) == data_.size()) {
            data_.resize(data_.size() * 2);
            handles_.resize(handles_.size() * 2);
        }
        data_[size_t(p)] = item;
        uint64_t handle = hashArray_.AddItem(HashNode{p});
        handles_[size_t(p)] = handle;
        ++currentCount_;
        return handle;
    }

    T& Get(uint64_t handle) { return data_[size_t(hashArray_.Get(handle).index)]; }
    const T& Get(uint64_t handle) const { return data_[size_t(hashArray_.Get(handle).index)]; }
    T& operator[](uint64_t handle) { return Get(handle); }
    const T& operator[](uint64_t handle) const { return Get(handle); }

    void SetData(uint64_t handle, const T& item) { Get(handle) = item; }
    bool IsExist(uint64_t handle) const { return hashArray_.Exists(handle); }

    // Removes the value and moves the last value into its place. A handle that was already removed
    // (and whose table slot has not been reused) changes nothing and gives false: moving the last
    // value onto the old position would overwrite a live value.
    bool RemoveItem(uint64_t handle) {
        int32_t p = hashArray_.Get(handle).index;
        if (!hashArray_.RemoveItem(handle, false)) return false;
        --currentCount_;
        int32_t last = currentCount_;
        if (last != p) {
            uint64_t moved = handles_[size_t(last)];
            hashArray_.Get(moved).index = p;
            data_[size_t(p)] = data_[size_t(last)];
            handles_[size_t(p)] = moved;
        }
        return true;
    }

    void Clear() {
        hashArray_.Clear();
        currentCount_ = 0;
    }

    Enumerator GetEnumerator() { return Enumerator(this); }

    int32_t Count() const { return currentCount_; }
    int32_t capacity() const { return int32_t(data_.size()); }

    // Range-for over the values in position order (same rules as the enumerator).
    T* begin() { return data_.data(); }
    T* end() { return data_.data() + currentCount_; }
    const T* begin() const { return data_.data(); }
    const T* end() const { return data_.data() + currentCount_; }

    // Position and handle of the value at `position` (below Count()); for walks that need both.
    uint64_t HandleAt(int32_t position) const {
        if constexpr (QK_DEBUG_CHECKS) {
            if (position < 0 || position >= currentCount_) throw IndexOutOfRangeException();
        }
        return handles_[size_t(position)];
    }
    // The handle table, for checks of the list's invariant.
    const ArrayHash<HashNode>& hashArray() const { return hashArray_; }

  private:
    int32_t currentCount_ = 0;
    std::vector<T> data_;
    std::vector<uint64_t> handles_;
    ArrayHash<HashNode> hashArray_;
};

}  // namespace Qk
