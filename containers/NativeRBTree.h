#pragma once
// NativeRBTree<T>: an ordered multiset of plain values in unmanaged memory, red-black balanced.
// Equal values stay in the order they were added (an equal value goes to the right). The smallest
// and largest values are at hand (head, tail). Handles (Node<T>) carry the node's version and
// notice when their node went back to the pool.
//
// Nodes come from one pool per element type, shared by every tree of that type. The pool is safe
// for concurrent use: nodes are pushed onto its free list by compare-and-swap and its node count is
// atomic; pops are serialised among themselves, which rules out the reuse race of a plain
// compare-and-swap pop (a node popped and pushed back between reading its link and the swap) and
// any read of a node that another thread has released. A tree itself is single-threaded.
//
// T is trivially copyable and orders itself: either a member `int CompareTo(const T&) const`
// (negative, zero, positive) or operator<=>.
//
// Sections: nodes and their pool; ordering; tree algorithms; shared pools; the tree.
#include <atomic>
#include <compare>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <mutex>
#include <type_traits>

#include "containers/Errors.h"
#include "containers/Memory.h"
#include "containers/NativeExceptions.h"

namespace Qk {

// ---- nodes and their pool ----

struct NativeRBTreeNode {
    bool isRed = false;
    int32_t version = 0;  // raised each time the node goes back to its pool
    void* value = nullptr;
    NativeRBTreeNode* parent = nullptr;
    NativeRBTreeNode* leftChild = nullptr;
    NativeRBTreeNode* rightChild = nullptr;
    // The pool's free-list link (atomic, as other threads read it while pushing and popping).
    std::atomic<NativeRBTreeNode*> nextFree{nullptr};

    // In-order neighbours and the top of the node's tree; none at the ends.
    NativeRBTreeNode* previous() const;
    NativeRBTreeNode* next() const;
    NativeRBTreeNode* root();
};

// The node pool of one element type: a free list and the number of nodes that exist (in trees or
// free). Nodes and value blocks come from the persistent allocator.
class NativeRBTreeNodePool {
  public:
    NativeRBTreeNodePool(size_t valueSize, size_t valueAlign)
        : valueSize_(valueSize), valueAlign_(valueAlign) {}

    // A red node with an uninitialised value block, from the free list or new; links are left for
    // the tree to set.
    NativeRBTreeNode* Allocate();
    // Gives a node back: released when more nodes exist than `capacity`, else kept (version + 1).
    void Free(NativeRBTreeNode* node, int32_t capacity);
    // Releases every free node (at shutdown); nodes inside trees are not touched, and nodes given
    // back afterwards are released at once.
    void Dispose();

    int32_t count() const { return count_.load(std::memory_order_acquire); }
    // Number of nodes on the free list. Walks it: for tests, not while other threads use the pool.
    int32_t freeCount() const;

    // Releases a node and its value block without touching the count.
    static void Release(NativeRBTreeNode* node);

  private:
    std::atomic<NativeRBTreeNode*> nodes_{nullptr};
    std::atomic<int32_t> count_{0};
    std::atomic<bool> disposed_{false};
    std::mutex popMutex_;
    size_t valueSize_;
    size_t valueAlign_;
};

// ---- ordering ----

namespace RBTreeDetail {

template <typename T>
concept HasCompareTo = requires(const T& a, const T& b) {
    { a.CompareTo(b) } -> std::convertible_to<int>;
};

template <typename T>
int Compare(const T& a, const T& b) {
    if constexpr (HasCompareTo<T>) {
        return a.CompareTo(b);
    } else {
        auto c = a <=> b;
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
}

template <typename T>
const T& ValueOf(const NativeRBTreeNode* n) {
    return *static_cast<const T*>(n->value);
}

}  // namespace RBTreeDetail

// ---- tree algorithms ----

// The tree algorithms over nodes: insertion with its repair, search, and removal by relinking (no
// value is ever copied between nodes, so every other node keeps its address and its handles).
template <typename T>
struct NativeRBTreeInfo {
    NativeRBTreeNode* root_ = nullptr;

    // Hangs `node` into the tree; false when an equal value refuses it (tree unchanged).
    bool Add(NativeRBTreeNode* node, bool isAllowDuplicate) {
        node->parent = node->leftChild = node->rightChild = nullptr;
        if (!root_) {
            node->isRed = false;
            root_ = node;
            return true;
        }
        const T& v = RBTreeDetail::ValueOf<T>(node);
        NativeRBTreeNode* cur = root_;
        for (;;) {
            const int c = RBTreeDetail::Compare(v, RBTreeDetail::ValueOf<T>(cur));
            if (c < 0) {
                if (!cur->leftChild) {
                    cur->leftChild = node;
                    break;
                }
                cur = cur->leftChild;
            } else if (c > 0 || isAllowDuplicate) {
                if (!cur->rightChild) {
                    cur->rightChild = node;
                    break;
                }
                cur = cur->rightChild;
            } else {
                return false;
            }
        }
        node->parent = cur;
        node->isRed = true;
        return InsertFixup(node);
    }

    // The last equal node met on the way down (tends to the more recently added ones).
    [[nodiscard]] NativeRBTreeNode* Get(const T& value) const {
        NativeRBTreeNode* found = nullptr;
        NativeRBTreeNode* cur = root_;
        while (cur) {
            const int c = RBTreeDetail::Compare(value, RBTreeDetail::ValueOf<T>(cur));
            if (c < 0) {
                if (found) break;
                cur = cur->leftChild;
            } else {
                if (c == 0) found = cur;
                cur = cur->rightChild;
            }
        }
        return found;
    }

    bool Remove(NativeRBTreeNode* node) {
        NativeRBTreeNode* y = node;
        if (node->leftChild && node->rightChild) {
            y = node->rightChild;
            while (y->leftChild) y = y->leftChild;
        }
        NativeRBTreeNode* c = y->leftChild ? y->leftChild : y->rightChild;
        if (c) {
            // In a valid tree y is black and c a red leaf: c takes y's place and colour.
            if (y->leftChild == c)
                y->leftChild = nullptr;
            else
                y->rightChild = nullptr;
            Replace(c, y);
        } else {
            if (!RemoveFixup(y)) return false;
            NativeRBTreeNode* p = y->parent;
            if (!p)
                root_ = nullptr;
            else if (p->leftChild == y)
                p->leftChild = nullptr;
            else
                p->rightChild = nullptr;
            y->parent = nullptr;
        }
        if (y != node) Replace(y, node);
        node->parent = node->leftChild = node->rightChild = nullptr;
        return true;
    }

  private:
    static bool IsRed(const NativeRBTreeNode* n) { return n && n->isRed; }

    // `with` takes the place, colour and links of `node`.
    void Replace(NativeRBTreeNode* with, NativeRBTreeNode* node) {
        with->isRed = node->isRed;
        with->parent = node->parent;
        with->leftChild = node->leftChild;
        with->rightChild = node->rightChild;
        if (with->leftChild) with->leftChild->parent = with;
        if (with->rightChild) with->rightChild->parent = with;
        NativeRBTreeNode* p = node->parent;
        if (!p)
            root_ = with;
        else if (p->leftChild == node)
            p->leftChild = with;
        else
            p->rightChild = with;
    }

    bool LeftRotate(NativeRBTreeNode* x) {
        if (!x || !x->rightChild) return false;
        NativeRBTreeNode* y = x->rightChild;
        x->rightChild = y->leftChild;
        if (y->leftChild) y->leftChild->parent = x;
        y->parent = x->parent;
        if (!x->parent)
            root_ = y;
        else if (x->parent->leftChild == x)
            x->parent->leftChild = y;
        else
            x->parent->rightChild = y;
        y->leftChild = x;
        x->parent = y;
        return true;
    }

    bool RightRotate(NativeRBTreeNode* x) {
        if (!x || !x->leftChild) return false;
        NativeRBTreeNode* y = x->leftChild;
        x->leftChild = y->rightChild;
        if (y->rightChild) y->rightChild->parent = x;
        y->parent = x->parent;
        if (!x->parent)
            root_ = y;
        else if (x->parent->rightChild == x)
            x->parent->rightChild = y;
        else
            x->parent->leftChild = y;
        y->rightChild = x;
        x->parent = y;
        return true;
    }

    bool InsertFixup(NativeRBTreeNode* z) {
        while (IsRed(z->parent)) {
            NativeRBTreeNode* p = z->parent;
            NativeRBTreeNode* g = p->parent;  // a red node is never the root
            if (p == g->leftChild) {
                NativeRBTreeNode* u = g->rightChild;
                if (IsRed(u)) {
                    p->isRed = false;
                    u->isRed = false;
                    g->isRed = true;
                    z = g;
                    continue;
                }
                if (z == p->rightChild) {
                    if (!LeftRotate(p)) return false;
                    z = p;
                    p = z->parent;
                }
                p->isRed = false;
                g->isRed = true;
                if (!RightRotate(g)) return false;
            } else {
                NativeRBTreeNode* u = g->leftChild;
                if (IsRed(u)) {
                    p->isRed = false;
                    u->isRed = false;
                    g->isRed = true;
                    z = g;
                    continue;
                }
                if (z == p->leftChild) {
                    if (!RightRotate(p)) return false;
                    z = p;
                    p = z->parent;
                }
                p->isRed = false;
                g->isRed = true;
                if (!LeftRotate(g)) return false;
            }
        }
        root_->isRed = false;
        return true;
    }

    // Repair before a black leaf x is unhooked: x counts as doubly black.
    bool RemoveFixup(NativeRBTreeNode* x) {
        while (x->parent && !x->isRed) {
            NativeRBTreeNode* p = x->parent;
            if (x == p->leftChild) {
                NativeRBTreeNode* w = p->rightChild;
                if (!w) return false;
                if (w->isRed) {
                    w->isRed = false;
                    p->isRed = true;
                    if (!LeftRotate(p)) return false;
                    w = p->rightChild;
                    if (!w) return false;
                }
                if (!IsRed(w->leftChild) && !IsRed(w->rightChild)) {
                    w->isRed = true;
                    x = p;
                    continue;
                }
                if (!IsRed(w->rightChild)) {
                    w->leftChild->isRed = false;
                    w->isRed = true;
                    if (!RightRotate(w)) return false;
                    w = p->rightChild;
                }
                w->isRed = p->isRed;
                p->isRed = false;
                w->rightChild->isRed = false;
                return LeftRotate(p);
            } else {
                NativeRBTreeNode* w = p->leftChild;
                if (!w) return false;
                if (w->isRed) {
                    w->isRed = false;
                    p->isRed = true;
                    if (!RightRotate(p)) return false;
                    w = p->leftChild;
                    if (!w) return false;
                }
                if (!IsRed(w->leftChild) && !IsRed(w->rightChild)) {
                    w->isRed = true;
                    x = p;
                    continue;
                }
                if (!IsRed(w->leftChild)) {
                    w->rightChild->isRed = false;
                    w->isRed = true;
                    if (!LeftRotate(w)) return false;
                    w = p->leftChild;
                }
                w->isRed = p->isRed;
                p->isRed = false;
                w->leftChild->isRed = false;
                return RightRotate(p);
            }
        }
        x->isRed = false;
        return true;
    }
};

struct NativeRBTreeData {
    int32_t count;
    void* info;  // root node (NativeRBTreeInfo's one field)
    NativeRBTreeNode* head;
    NativeRBTreeNode* tail;
};

// ---- shared pools ----

namespace NativeRBTreeNodePools {

// A new shared pool, emptied of its free nodes when the program exits. The pool object itself is
// kept for the rest of the run, so trees destroyed later still give their nodes back safely.
NativeRBTreeNodePool* Create(size_t valueSize, size_t valueAlign);

// The one shared pool of element type T, created on first use.
template <typename T>
NativeRBTreeNodePool* Of() {
    static NativeRBTreeNodePool* const s_instance = Create(sizeof(T), alignof(T));
    return s_instance;
}

}  // namespace NativeRBTreeNodePools

// ---- the tree ----

template <typename T>
class NativeRBTree {
    static_assert(std::is_trivially_copyable_v<T>,
                  "NativeRBTree holds plain values copied bitwise");

  public:
    // A tree's face of the shared pool of T, with the tree's capacity: while more nodes of T exist
    // than the capacity, given-back nodes are released instead of kept.
    class Concurrent {
      public:
        Concurrent() = default;
        explicit Concurrent(int32_t capacity)
            : pool_(NativeRBTreeNodePools::Of<T>()), capacity_(capacity) {}

        NativeRBTreeNode* Allocate(const T& value) const {
            if (!pool_) return nullptr;
            NativeRBTreeNode* node = pool_->Allocate();
            if (node) std::memcpy(node->value, &value, sizeof(T));
            return node;
        }
        void Free(NativeRBTreeNode* node) const {
            if (!node) return;
            if (!pool_) {
                NativeRBTreeNodePool::Release(node);
                return;
            }
            pool_->Free(node, capacity_);
        }
        NativeRBTreeNodePool* pool() const { return pool_; }
        int32_t capacity() const { return capacity_; }

      private:
        NativeRBTreeNodePool* pool_ = nullptr;
        int32_t capacity_ = 0;
    };

    // A light handle of a node: valid (isVail, "is valid", as its callers name it) until the node
    // next goes back to the pool.
    class Node {
      public:
        Node() = default;
        explicit Node(NativeRBTreeNode* n) : version_(n ? n->version : 0), instance_(n) {}

        bool isNull() const { return instance_ == nullptr; }
        bool isVail() const { return instance_ && instance_->version == version_; }
        // The value in the node; InvalidOperationException for the empty handle.
        const T& value() const {
            if (!instance_) throw InvalidOperationException();
            return RBTreeDetail::ValueOf<T>(instance_);
        }
        Node previous() const { return Node(instance_ ? instance_->previous() : nullptr); }
        Node next() const { return Node(instance_ ? instance_->next() : nullptr); }
        Node leftChild() const { return Node(instance_ ? instance_->leftChild : nullptr); }
        Node rightChild() const { return Node(instance_ ? instance_->rightChild : nullptr); }
        NativeRBTreeNode* instance() const { return instance_; }
        int32_t version() const { return version_; }
        bool operator==(const Node& o) const {
            return version_ == o.version_ && instance_ == o.instance_;
        }

      private:
        int32_t version_ = 0;
        NativeRBTreeNode* instance_ = nullptr;
    };

    // Walks from a source node: the source, then the smaller values descending, then the larger
    // values ascending. Started at head it is an ascending walk.
    class Enumerator {
      public:
        enum class Status { None = 0, Left = 1, Right = 2 };
        Enumerator() = default;
        explicit Enumerator(NativeRBTreeNode* source) : source_(source) {}
        explicit Enumerator(const Node& source) : source_(source.instance()) {}

        bool MoveNext() {
            if (!source_) return false;
            switch (status_) {
                case Status::None:
                    status_ = Status::Left;
                    destination_ = source_;
                    return true;
                case Status::Left:
                    destination_ = destination_ ? destination_->previous() : nullptr;
                    if (destination_) return true;
                    status_ = Status::Right;
                    destination_ = source_->next();
                    return destination_ != nullptr;
                case Status::Right:
                    destination_ = destination_ ? destination_->next() : nullptr;
                    return destination_ != nullptr;
            }
            return false;
        }
        const T& Current() const {
            if (!destination_ || status_ == Status::None) throw InvalidOperationException();
            return RBTreeDetail::ValueOf<T>(destination_);
        }
        void Reset() {
            status_ = Status::None;
            destination_ = nullptr;
        }
        void Dispose() {}

      private:
        Status status_ = Status::None;
        NativeRBTreeNode* source_ = nullptr;
        NativeRBTreeNode* destination_ = nullptr;
    };

    // Range-for over an Enumerator.
    class Iterator {
      public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        explicit Iterator(Enumerator e) : e_(e), done_(!e_.MoveNext()) {}
        const T& operator*() const { return e_.Current(); }
        Iterator& operator++() {
            done_ = !e_.MoveNext();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return done_; }

      private:
        Enumerator e_;
        bool done_ = true;
    };

    NativeRBTree() = default;
    explicit NativeRBTree(Allocator allocator,
                          int32_t capacity = std::numeric_limits<int32_t>::max())
        : pool_(capacity), allocator_(allocator) {
        data_ = static_cast<NativeRBTreeData*>(
            Memory::Malloc(sizeof(NativeRBTreeData), alignof(NativeRBTreeData), allocator));
        Memory::Clear(data_, sizeof(NativeRBTreeData));
    }

    bool isCreated() const { return data_ != nullptr; }
    int32_t count() const { return Data().count; }
    Node head() const { return Node(Data().head); }
    Node tail() const { return Node(Data().tail); }
    Node root() const { return Node(Root()); }
    const Concurrent& pool() const { return pool_; }
    Allocator allocator() const { return allocator_; }

    // Inserts `value`; the empty handle when an equal value refuses it (duplicates not allowed) or
    // the pool gives no node.
    Node Add(const T& value, bool isAllowDuplicate) {
        NativeRBTreeData& d = Data();
        NativeRBTreeNode* node = pool_.Allocate(value);
        if (!node) return Node();
        NativeRBTreeInfo<T> info{Root()};
        const bool added = info.Add(node, isAllowDuplicate);
        SetRoot(info.root_);
        if (!added) {
            pool_.Free(node);
            return Node();
        }
        ++d.count;
        if (!d.head || RBTreeDetail::Compare(RBTreeDetail::ValueOf<T>(d.head), value) > 0)
            d.head = node;
        // An equal value goes right of the old tail, so it is the new last node.
        if (!d.tail || RBTreeDetail::Compare(RBTreeDetail::ValueOf<T>(d.tail), value) <= 0)
            d.tail = node;
        return Node(node);
    }

    [[nodiscard]] Node Get(const T& value) const {
        NativeRBTreeInfo<T> info{Root()};
        return Node(info.Get(value));
    }

    // Removes the handle's node; false for an empty or stale handle. The handle must belong to this
    // tree (checked in debug builds).
    bool Remove(const Node& node) {
        NativeRBTreeData& d = Data();
        if (!node.isVail()) return false;
        NativeRBTreeNode* n = node.instance();
        if constexpr (QK_DEBUG_CHECKS) {
            // Unlinking another tree's node would corrupt both trees.
            if (n->root() != Root())
                throw InvalidOperationException("The node does not belong to this tree.");
        }
        NativeRBTreeNode* newHead = d.head;
        NativeRBTreeNode* newTail = d.tail;
        if (n == d.head) newHead = n->next();
        if (n == d.tail) newTail = n->previous();
        NativeRBTreeInfo<T> info{Root()};
        const bool removed = info.Remove(n);
        SetRoot(info.root_);
        if (!removed) return false;
        d.head = newHead ? newHead : info.root_;
        d.tail = newTail ? newTail : info.root_;
        --d.count;
        pool_.Free(n);
        return true;
    }

    bool RemoveAt(const T& value) {
        Node n = Get(value);
        if (n.isNull()) return false;
        return Remove(n);
    }

    // Gives every node back to the pool; the tree stays usable.
    void Clear() {
        NativeRBTreeData& d = Data();
        FreeSubtree(Root());
        SetRoot(nullptr);
        d.count = 0;
        d.head = d.tail = nullptr;
    }

    // Clears and frees the tree's own block. Copies of this tree must not be used afterwards.
    void Dispose() {
        Clear();
        Memory::Free(data_, allocator_);
        data_ = nullptr;
    }

    Enumerator GetEnumerator() const { return Enumerator(Data().head); }
    Iterator begin() const { return Iterator(GetEnumerator()); }
    std::default_sentinel_t end() const { return {}; }

  private:
    NativeRBTreeData& Data() const {
        if (!data_) throw InvalidOperationException("The tree is not created or already disposed.");
        return *data_;
    }
    NativeRBTreeNode* Root() const { return static_cast<NativeRBTreeNode*>(Data().info); }
    void SetRoot(NativeRBTreeNode* root) { Data().info = root; }

    void FreeSubtree(NativeRBTreeNode* n) {
        // Iterative post-order, so a deep tree needs no stack of its own.
        while (n) {
            if (n->leftChild) {
                n = n->leftChild;
                continue;
            }
            if (n->rightChild) {
                n = n->rightChild;
                continue;
            }
            NativeRBTreeNode* p = n->parent;
            if (p) {
                if (p->leftChild == n)
                    p->leftChild = nullptr;
                else
                    p->rightChild = nullptr;
            }
            n->parent = nullptr;
            pool_.Free(n);
            n = p;
        }
    }

    NativeRBTreeData* data_ = nullptr;
    Concurrent pool_;
    Allocator allocator_ = Allocator::Invalid;
};

}  // namespace Qk
