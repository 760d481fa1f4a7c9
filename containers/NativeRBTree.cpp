/*
 * Walks tree nodes in order and recycles them through a pool. A node comes out of Allocate, taken
 * from the free list or built new, and returns through Free, which pushes it onto that list or
 * releases it. The node count covers nodes in use as well as free ones, and Free weighs it against
 * the caller's capacity. Create records pools in a registry, and an exit handler drains their free
 * lists.
 */
#include "containers/NativeRBTree.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace Qk {

NativeRBTreeNode* NativeRBTreeNode::previous() const {
    if (leftChild) {
        NativeRBTreeNode* n = leftChild;
        while (n->rightChild) n = n->rightChild;
        return n;
    }
    const NativeRBTreeNode* n = this;
    NativeRBTreeNode* p = parent;
    // Going up from a left child reaches a later node, so the climb goes on until it arrives from
    // the right; that parent is the predecessor, and null means this node was the first.
    while (p && p->leftChild == n) {
        n = p;
        p = p->parent;
    }
    return p;
}

NativeRBTreeNode* NativeRBTreeNode::next() const {
    if (rightChild) {
        NativeRBTreeNode* n = rightChild;
        while (n->leftChild) n = n->leftChild;
        return n;
    }
    const NativeRBTreeNode* n = this;
    NativeRBTreeNode* p = parent;
    while (p && p->rightChild == n) {
        n = p;
        p = p->parent;
    }
    return p;
}

NativeRBTreeNode* NativeRBTreeNode::root() {
    NativeRBTreeNode* n = this;
    while (n->parent) n = n->parent;
    return n;
}

NativeRBTreeNode* NativeRBTreeNodePool::Allocate() {
    NativeRBTreeNode* node = nullptr;
    {
        // Pops are serialised: while this thread holds the head, no other thread can take that node
        // off the list, so its link cannot change under the swap and it cannot be released.
        std::lock_guard lock(popMutex_);
        node = nodes_.load(std::memory_order_acquire);
        while (node) {
            NativeRBTreeNode* next = node->nextFree.load(std::memory_order_relaxed);
            // A failed swap, spurious or after another thread's push, reloads node with the
            // current head, so its link must be read again before the next try.
            if (nodes_.compare_exchange_weak(node, next, std::memory_order_acquire,
                                             std::memory_order_acquire))
                break;
        }
    }
    if (!node) {
        void* raw = Memory::Malloc(sizeof(NativeRBTreeNode), alignof(NativeRBTreeNode),
                                   Allocator::Persistent);
        void* value = nullptr;
        try {
            value = Memory::Malloc(valueSize_, valueAlign_, Allocator::Persistent);
        } catch (...) {
            Memory::Free(raw, Allocator::Persistent);
            throw;
        }
        node = new (raw) NativeRBTreeNode();
        node->value = value;
        count_.fetch_add(1, std::memory_order_acq_rel);
    }
    node->nextFree.store(nullptr, std::memory_order_relaxed);
    node->isRed = true;
    return node;
}

void NativeRBTreeNodePool::Release(NativeRBTreeNode* node) {
    Memory::Free(node->value, Allocator::Persistent);
    node->~NativeRBTreeNode();
    Memory::Free(node, Allocator::Persistent);
}

void NativeRBTreeNodePool::Free(NativeRBTreeNode* node, int32_t capacity) {
    if (!node) return;
    if (disposed_.load(std::memory_order_acquire)) {
        count_.fetch_sub(1, std::memory_order_acq_rel);
        Release(node);
        return;
    }
    if (capacity < count_.load(std::memory_order_acquire)) {
        const int32_t before = count_.fetch_sub(1, std::memory_order_acq_rel);
        // The value returned by the decrement decides between racing threads: with capacity 4 and
        // 5 nodes, two callers may both pass the test above, but one sees 5 and releases, while
        // the other sees 4, restores the count and keeps its node.
        if (before > capacity) {
            Release(node);
            return;
        }
        count_.fetch_add(1, std::memory_order_acq_rel);
    }
    // Raised before the push makes the node available again, so a handle holding the old number no
    // longer matches.
    ++node->version;
    node->parent = node->leftChild = node->rightChild = nullptr;
    NativeRBTreeNode* head = nodes_.load(std::memory_order_relaxed);
    do {
        node->nextFree.store(head, std::memory_order_relaxed);
    } while (!nodes_.compare_exchange_weak(head, node, std::memory_order_release,
                                           std::memory_order_relaxed));
}

void NativeRBTreeNodePool::Dispose() {
    disposed_.store(true, std::memory_order_release);
    std::lock_guard lock(popMutex_);
    NativeRBTreeNode* node = nodes_.exchange(nullptr, std::memory_order_acq_rel);
    while (node) {
        // Read before Release, which frees the memory the link lives in.
        NativeRBTreeNode* next = node->nextFree.load(std::memory_order_relaxed);
        count_.fetch_sub(1, std::memory_order_acq_rel);
        Release(node);
        node = next;
    }
}

int32_t NativeRBTreeNodePool::freeCount() const {
    int32_t n = 0;
    for (NativeRBTreeNode* node = nodes_.load(std::memory_order_acquire); node;
         node = node->nextFree.load(std::memory_order_relaxed))
        ++n;
    return n;
}

namespace NativeRBTreeNodePools {
namespace {

std::mutex g_registryMutex;
std::vector<NativeRBTreeNodePool*>& Registry() {
    // Never deleted, so the vector still exists when the exit handler walks it.
    static auto* pools = new std::vector<NativeRBTreeNodePool*>();
    return *pools;
}

void DisposeAll() {
    std::lock_guard lock(g_registryMutex);
    for (NativeRBTreeNodePool* pool : Registry()) pool->Dispose();
}

}  // namespace

NativeRBTreeNodePool* Create(size_t valueSize, size_t valueAlign) {
    auto* pool = new NativeRBTreeNodePool(valueSize, valueAlign);
    std::lock_guard lock(g_registryMutex);
    // An empty registry marks the first pool, so the handler is registered once however many pools
    // follow.
    if (Registry().empty()) std::atexit(DisposeAll);
    Registry().push_back(pool);
    return pool;
}

}  // namespace NativeRBTreeNodePools
}  // namespace Qk
