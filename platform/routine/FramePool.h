#pragma once
// Recycled memory for routines: coroutine frames (through the routine promise's operator new)
// and the records of started routines. Bought on bench/platform RoutineAllocBench (a battle-like
// frame of 200 waiting and 8 newly started routines): 124 allocations per warm frame before, 0
// with this pool and the inline wait predicates; the time per frame is in the benchmark's output.
//
// Blocks come in classes of 64 bytes up to 2 KiB; a freed block goes on its thread's free list of
// its class (at most kMaxCachedPerClass of them) and the next request of that class takes it.
// Larger requests go to the global operator new directly. SetEnabled(false) is the plain path:
// every block is allocated and freed by the global operator new/delete, as before the pool; a
// test runs the same routines both ways.
#include <cstddef>
#include <new>

namespace Platform::detail {

class FramePool {
  public:
    static constexpr size_t kGranule = 64;
    static constexpr size_t kMaxPooledSize = 2048;
    static constexpr size_t kMaxCachedPerClass = 1024;

    [[nodiscard]] static void* Allocate(size_t size);
    static void Release(void* block, size_t size) noexcept;

    // On by default (off under AddressSanitizer). Blocks taken while on can be released while off
    // and the other way round.
    static void SetEnabled(bool enabled);
    [[nodiscard]] static bool enabled();
    // Free blocks kept by the calling thread.
    [[nodiscard]] static size_t cachedBlocks();
};

// The allocator of started routines' records (std::allocate_shared), over the pool.
template <typename T>
struct FramePoolAllocator {
    using value_type = T;
    FramePoolAllocator() = default;
    template <typename U>
    FramePoolAllocator(const FramePoolAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(FramePool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { FramePool::Release(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const FramePoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace Platform::detail
