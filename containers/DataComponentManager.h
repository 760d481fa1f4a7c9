#pragma once
// DataComponentManager: small fixed-size value records in unmanaged memory, one 64-bit handle each,
// with the blocks pooled per record type (DataCommandPool) so that a battle's stream of effect
// records reuses blocks instead of allocating. Removing a record releases its handle as well: a
// removed handle is refused from then on, and Dispose releases every block, pooled or still held.
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "containers/ArrayHash.h"
#include "containers/Memory.h"
#include "containers/TypeHash.h"

namespace Qk {

namespace DataStoreDetail {
[[noreturn]] void ThrowTypeMismatch(const char* store, int32_t stored, int32_t asked);
}  // namespace DataStoreDetail

// Free blocks per type hash, handed out last returned first; a block only ever serves its own type.
class DataCommandPool {
  public:
    DataCommandPool() = default;
    ~DataCommandPool() { Clear(); }
    DataCommandPool(const DataCommandPool&) = delete;
    DataCommandPool& operator=(const DataCommandPool&) = delete;

    template <typename T>
    void* Allocate(const T& data) {
        static_assert(std::is_trivially_copyable_v<T>, "records are plain values copied bitwise");
        void* block = nullptr;
        auto it = dataPool_.find(TypeHash::Of<T>());
        if (it != dataPool_.end() && !it->second.empty()) {
            block = it->second.back();
            it->second.pop_back();
        } else {
            block = Memory::Malloc(sizeof(T), alignof(T), Allocator::Persistent);
        }
        std::memcpy(block, &data, sizeof(T));
        return block;
    }

    // Puts a block on the stack of its type; its contents are left as they are.
    void Free(void* pointer, int32_t typeHashCode);
    // Releases every pooled block and forgets all stacks.
    void Clear();

    size_t PooledCount() const;
    size_t PooledCount(int32_t typeHash) const;

  private:
    std::unordered_map<int32_t, std::vector<void*>> dataPool_;
};

class DataComponentManager {
  public:
    struct Node {
        void* pointer = nullptr;
        int32_t typeHash = 0;
    };

    DataComponentManager() : targetCommandDataHash_(256) {}
    ~DataComponentManager() { Dispose(); }
    DataComponentManager(const DataComponentManager&) = delete;
    DataComponentManager& operator=(const DataComponentManager&) = delete;

    template <typename T>
    uint64_t AddData(const T& data) {
        void* block = commandBuffer_.Allocate(data);
        try {
            uint64_t handle = targetCommandDataHash_.AddItem(Node{block, TypeHash::Of<T>()});
            ++liveCount_;
            return handle;
        } catch (...) {
            commandBuffer_.Free(block, TypeHash::Of<T>());
            throw;
        }
    }

    template <typename T>
    [[nodiscard]] T GetData(uint64_t handle) {
        T out;
        std::memcpy(&out, Block<T>(handle), sizeof(T));
        return out;
    }

    template <typename T>
    void SetData(uint64_t handle, const T& data) {
        static_assert(std::is_trivially_copyable_v<T>, "records are plain values copied bitwise");
        std::memcpy(Block<T>(handle), &data, sizeof(T));
    }

    // Gives the record's block back to its type's pool and releases the handle.
    void RemoveData(uint64_t handle);

    bool Exists(uint64_t handle) const { return targetCommandDataHash_.Exists(handle); }

    // Releases every block: the pooled ones and those of records still held. Their handles are
    // released too; the store stays usable.
    void Dispose();

    size_t LiveCount() const { return liveCount_; }
    const DataCommandPool& pool() const { return commandBuffer_; }

  private:
    template <typename T>
    void* Block(uint64_t handle) {
        const Node& node = targetCommandDataHash_.GetLive(handle);
        if (node.typeHash != TypeHash::Of<T>())
            DataStoreDetail::ThrowTypeMismatch("DataComponentManager", node.typeHash,
                                               TypeHash::Of<T>());
        return node.pointer;
    }

    DataCommandPool commandBuffer_;
    ArrayHash<Node> targetCommandDataHash_;
    size_t liveCount_ = 0;
};

}  // namespace Qk
