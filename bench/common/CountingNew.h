#pragma once
// Counts every operator new of the program, for "allocations per frame" figures. Replaces the
// global operator new, so include it in exactly one source file of a benchmark program.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace Bench {
inline std::atomic<size_t> g_allocations{0};
inline size_t Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace Bench

// The replacement is malloc-backed; GCC cannot see that the matching delete frees with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t n) {
    Bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
