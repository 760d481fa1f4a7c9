/*
 * Stores typed records behind handles: the handle table maps a handle to a block and its type
 * hash, and the pool keeps free blocks by that hash. A block is held by one live node or by one
 * pool stack, which lets Dispose free each block once.
 */
#include "containers/DataComponentManager.h"

#include <stdexcept>
#include <string>

namespace Qk {

namespace DataStoreDetail {
void ThrowTypeMismatch(const char* store, int32_t stored, int32_t asked) {
    throw std::logic_error(std::string(store) + " type mismatch: the handle holds " +
                           TypeHash::NameOf(stored) + ", asked for " + TypeHash::NameOf(asked));
}
}  // namespace DataStoreDetail

void DataCommandPool::Free(void* pointer, int32_t typeHashCode) {
    dataPool_[typeHashCode].push_back(pointer);
}

void DataCommandPool::Clear() {
    for (auto& [hash, stack] : dataPool_) {
        while (!stack.empty()) {
            Memory::Free(stack.back(), Allocator::Persistent);
            stack.pop_back();
        }
    }
    dataPool_.clear();
}

size_t DataCommandPool::PooledCount() const {
    size_t n = 0;
    for (auto& [hash, stack] : dataPool_) n += stack.size();
    return n;
}

size_t DataCommandPool::PooledCount(int32_t typeHash) const {
    auto it = dataPool_.find(typeHash);
    return it == dataPool_.end() ? 0 : it->second.size();
}

void DataComponentManager::RemoveData(uint64_t handle) {
    // GetLive throws for a stale or removed handle before anything changes, so a block cannot be
    // pooled twice.
    Node node = targetCommandDataHash_.GetLive(handle);
    targetCommandDataHash_.RemoveItem(handle, true);
    --liveCount_;
    commandBuffer_.Free(node.pointer, node.typeHash);
}

void DataComponentManager::Dispose() {
    // Removing during the walk is possible because it only flags the slot and pushes its index; no
    // node moves.
    targetCommandDataHash_.ForEachLive([&](uint64_t handle, Node& node) {
        Memory::Free(node.pointer, Allocator::Persistent);
        node.pointer = nullptr;
        targetCommandDataHash_.RemoveItem(handle, true);
    });
    liveCount_ = 0;
    commandBuffer_.Clear();
}

}  // namespace Qk
