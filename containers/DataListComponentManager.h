#pragma once
// DataListComponentManager: growable unmanaged lists of value records, one 64-bit handle each, with
// the lists pooled per item type (DataCommandBufferPool) so that a battle reuses list memory. A
// list handed out again is empty and keeps the capacity it grew to. Freeing a list releases its
// handle as well: a freed handle is refused from then on, and Dispose destroys every list, pooled
// or held.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "containers/ArrayHash.h"
#include "containers/DataComponentManager.h"
#include "containers/TypeHash.h"
#include "containers/UnsafeListEx.h"

namespace Qk {

class DataCommandBufferPool {
  public:
    DataCommandBufferPool() = default;
    ~DataCommandBufferPool() { Clear(); }
    DataCommandBufferPool(const DataCommandBufferPool&) = delete;
    DataCommandBufferPool& operator=(const DataCommandBufferPool&) = delete;

    // An empty list of T: the most recently returned one of its type, or a new one.
    template <typename T>
    UnsafeListEx<T> Allocate() {
        auto it = listPool_.find(TypeHash::Of<T>());
        if (it != listPool_.end() && !it->second.empty()) {
            UnsafeListEx<T> list(it->second.back());
            it->second.pop_back();
            list.Clear();
            return list;
        }
        return UnsafeListEx<T>(Allocator::Persistent);
    }

    // Puts a list on the stack of its type; its items are cleared when it is handed out again.
    void Free(UnsafeList* listInnerValue, int32_t typeHashCode);
    // Destroys every pooled list and forgets all stacks.
    void Clear();

    size_t PooledCount() const;

  private:
    std::unordered_map<int32_t, std::vector<UnsafeList*>> listPool_;
};

class DataListComponentManager {
  public:
    struct Node {
        UnsafeList* ptr = nullptr;
        int32_t typeHash = 0;
    };

    DataListComponentManager() : targetCommandDataHash_(256) {}
    ~DataListComponentManager() { Dispose(); }
    DataListComponentManager(const DataListComponentManager&) = delete;
    DataListComponentManager& operator=(const DataListComponentManager&) = delete;

    template <typename T>
    uint64_t AllocateDataList() {
        UnsafeListEx<T> list = commandBuffer_.Allocate<T>();
        try {
            uint64_t handle =
                targetCommandDataHash_.AddItem(Node{list.GetInnerValue(), TypeHash::Of<T>()});
            ++liveCount_;
            return handle;
        } catch (...) {
            commandBuffer_.Free(list.GetInnerValue(), TypeHash::Of<T>());
            throw;
        }
    }

    // A wrapper over the stored list itself; the store owns it (never Dispose it).
    template <typename T>
    [[nodiscard]] UnsafeListEx<T> GetDataListByHandle(uint64_t handle) {
        const Node& node = targetCommandDataHash_.GetLive(handle);
        if (node.typeHash != TypeHash::Of<T>())
            DataStoreDetail::ThrowTypeMismatch("DataListComponentManager", node.typeHash,
                                               TypeHash::Of<T>());
        return UnsafeListEx<T>(node.ptr);
    }

    // Gives the list back to its item type's pool and releases the handle.
    void FreeDataList(uint64_t handle);

    bool Exists(uint64_t handle) const { return targetCommandDataHash_.Exists(handle); }

    // Destroys every list, pooled or still held; their handles are released and the store stays
    // usable.
    void Dispose();

    size_t LiveCount() const { return liveCount_; }
    const DataCommandBufferPool& pool() const { return commandBuffer_; }

  private:
    DataCommandBufferPool commandBuffer_;
    ArrayHash<Node> targetCommandDataHash_;
    size_t liveCount_ = 0;
};

}  // namespace Qk
