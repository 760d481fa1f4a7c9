#pragma once
// Memory for objects made and released at a high rate on more than one thread: an incoming packet
// is decoded on a socket thread and released, usually, on the main thread. Blocks of one size are
// kept for reuse instead of going back to the heap, so a steady stream of packets allocates
// nothing once the pool holds as many blocks as packets are ever alive at once.
//
// A block released on a thread that never takes is pushed onto one process-wide lock-free stack
// (one compare-and-swap); a thread that takes keeps what it releases in a list of its own, serves
// itself from that list and, when it runs dry, takes the whole stack in one exchange. Pushing
// single nodes and taking the whole list is free of the ABA problem that popping single nodes would
// have. Blocks are never given back to the heap: the pool holds at most the peak number of live
// objects. A thread's own list returns to the stack when the thread ends.
//
// Under AddressSanitizer a pooled block is poisoned, so a use after release is still reported.
#include <atomic>
#include <cstddef>
#include <memory>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define NET_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NET_POOL_ASAN 1
#endif
#endif
#ifdef NET_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace Net {

// Blocks taken from the heap by the pools of one tag, for tests and diagnostics.
template <typename Tag>
struct PoolStats {
    static size_t made() { return made_.load(std::memory_order_relaxed); }
    inline static std::atomic<size_t> made_{0};
};

template <size_t Size, size_t Align, typename Tag = void>
class BlockPool {
    static_assert(Align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned blocks are not pooled");
    struct Node {
        Node* next;
    };

  public:
    static constexpr size_t kBlockSize = Size < sizeof(Node) ? sizeof(Node) : Size;

    static void* Take() {
        taker_ = true;
        Node* n = local_;
        if (!n) n = Refill();
        if (!n) {
            PoolStats<Tag>::made_.fetch_add(1, std::memory_order_relaxed);
            return ::operator new(kBlockSize);
        }
        local_ = n->next;
        MarkPooled(n, false);
        return n;
    }

    static void Give(void* p) noexcept {
        Node* n = static_cast<Node*>(p);
        MarkPooled(n, true);  // before the push: from then on another thread may take the block
        if (taker_ && !exited_) {
            // A thread that takes keeps what it releases, without an atomic operation.
            n->next = local_;
            local_ = n;
            HookExit();
            return;
        }
        Push(n, n);
    }

  private:
    // Links first..last (already chained) onto the shared stack.
    static void Push(Node* first, Node* last) noexcept {
        Node* head = shared_.load(std::memory_order_relaxed);
        do {
            last->next = head;
        } while (!shared_.compare_exchange_weak(head, first, std::memory_order_release,
                                                std::memory_order_relaxed));
    }

    static Node* Refill() {
        if (exited_) return nullptr;  // this thread's exit hook already ran: take from the heap
        Node* all = shared_.exchange(nullptr, std::memory_order_acquire);
        if (all) HookExit();
        return all;
    }

    // Registers, once per thread that keeps a list, the hook that hands the list back.
    static void HookExit() {
        if (hooked_) return;
        hooked_ = true;
        static_cast<void>(&exitHook_);
    }

    struct ExitHook {
        ~ExitHook() {
            exited_ = true;
            Node* first = local_;
            local_ = nullptr;
            if (!first) return;
            Node* last = first;
            while (last->next) last = last->next;
            Push(first, last);
        }
    };

    // Marks the block's bytes past the link as off limits (pooled) or usable again.
    static void MarkPooled(Node* n, bool pooled) noexcept {
#ifdef NET_POOL_ASAN
        char* body = reinterpret_cast<char*>(n) + sizeof(Node);
        if (pooled) {
            ASAN_POISON_MEMORY_REGION(body, kBlockSize - sizeof(Node));
        } else {
            ASAN_UNPOISON_MEMORY_REGION(body, kBlockSize - sizeof(Node));
        }
#else
        static_cast<void>(n);
        static_cast<void>(pooled);
#endif
    }

    inline static std::atomic<Node*> shared_{nullptr};
    inline static thread_local Node* local_ = nullptr;
    inline static thread_local bool exited_ = false;
    inline static thread_local bool taker_ = false;
    inline static thread_local bool hooked_ = false;
    inline static thread_local ExitHook exitHook_;
};

// Allocator for std::allocate_shared: single objects come from the BlockPool of their size.
// `Tag` groups the pools for counting (PoolStats<Tag>).
template <typename T, typename Tag = void>
class PooledAllocator {
  public:
    using value_type = T;
    using Pool = BlockPool<sizeof(T), alignof(T), Tag>;
    template <typename U>
    struct rebind {
        using other = PooledAllocator<U, Tag>;
    };

    PooledAllocator() = default;
    template <typename U>
    PooledAllocator(const PooledAllocator<U, Tag>&) noexcept {}

    T* allocate(size_t n) {
        if (n == 1) return static_cast<T*>(Pool::Take());
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n == 1) {
            Pool::Give(p);
        } else {
            std::allocator<T>().deallocate(p, n);
        }
    }

    template <typename U>
    bool operator==(const PooledAllocator<U, Tag>&) const noexcept {
        return true;
    }
};

}  // namespace Net
