/*
 * Moves lists between live handles and per-type stacks of spare ones. A list is in one of the two
 * places at a time, which lets Dispose destroy each exactly once.
 */
#include "containers/DataListComponentManager.h"

namespace Qk {

void DataCommandBufferPool::Free(UnsafeList* listInnerValue, int32_t typeHashCode) {
    listPool_[typeHashCode].push_back(listInnerValue);
}

void DataCommandBufferPool::Clear() {
    for (auto& [hash, stack] : listPool_) {
        while (!stack.empty()) {
            UnsafeList::Destroy(stack.back());
            stack.pop_back();
        }
    }
    listPool_.clear();
}

size_t DataCommandBufferPool::PooledCount() const {
    size_t n = 0;
    for (auto& [hash, stack] : listPool_) n += stack.size();
    return n;
}

void DataListComponentManager::FreeDataList(uint64_t handle) {
    // Copied before the slot is released; GetLive throws for a dead handle, so a second free
    // cannot pool the same list twice.
    Node node = targetCommandDataHash_.GetLive(handle);
    targetCommandDataHash_.RemoveItem(handle, true);
    --liveCount_;
    commandBuffer_.Free(node.ptr, node.typeHash);
}

void DataListComponentManager::Dispose() {
    targetCommandDataHash_.ForEachLive([&](uint64_t handle, Node& node) {
        UnsafeList::Destroy(node.ptr);
        node.ptr = nullptr;
        targetCommandDataHash_.RemoveItem(handle, true);
    });
    liveCount_ = 0;
    // Held lists are gone by now; this destroys the spare ones.
    commandBuffer_.Clear();
}

}  // namespace Qk
