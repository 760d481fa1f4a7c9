#include "platform/routine/FramePool.h"

#include <atomic>

namespace Platform::detail {

namespace {

constexpr size_t kClasses = FramePool::kMaxPooledSize / FramePool::kGranule;

struct FreeBlock {
    FreeBlock* next;
};

// One thread's free lists; what they hold goes back to the system when the thread ends.
struct FreeLists {
    FreeBlock* heads[kClasses] = {};
    size_t counts[kClasses] = {};
    ~FreeLists();
};

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLATFORM_FRAME_POOL_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(PLATFORM_FRAME_POOL_UNDER_ASAN)
// Under AddressSanitizer the pool starts off, so that a frame used after its routine ended is
// still reported; tests that need the pool turn it on.
std::atomic<bool> g_enabled{false};
#else
std::atomic<bool> g_enabled{true};
#endif
// Set once the thread's lists are destroyed: blocks freed later (static objects holding
// routines) go straight back to the system.
thread_local bool t_listsGone = false;
thread_local FreeLists t_lists;

FreeLists::~FreeLists() {
    for (size_t c = 0; c < kClasses; ++c) {
        while (FreeBlock* b = heads[c]) {
            heads[c] = b->next;
            ::operator delete(b);
        }
        counts[c] = 0;
    }
    t_listsGone = true;
}

// The class of a request: 0 for 1..64 bytes, 1 for 65..128, ...
size_t ClassOf(size_t size) {
    return size == 0 ? 0 : (size - 1) / FramePool::kGranule;
}
size_t ClassSize(size_t cls) {
    return (cls + 1) * FramePool::kGranule;
}

}  // namespace

void* FramePool::Allocate(size_t size) {
    if (size > kMaxPooledSize) return ::operator new(size);
    const size_t cls = ClassOf(size);
    if (g_enabled.load(std::memory_order_relaxed) && !t_listsGone) {
        FreeLists& lists = t_lists;
        if (FreeBlock* b = lists.heads[cls]) {
            lists.heads[cls] = b->next;
            --lists.counts[cls];
            return b;
        }
    }
    // Always the whole class, so that any block of a class can serve any request of it.
    return ::operator new(ClassSize(cls));
}

void FramePool::Release(void* block, size_t size) noexcept {
    if (!block) return;
    if (size > kMaxPooledSize || !g_enabled.load(std::memory_order_relaxed) || t_listsGone) {
        ::operator delete(block);
        return;
    }
    const size_t cls = ClassOf(size);
    FreeLists& lists = t_lists;
    if (lists.counts[cls] >= kMaxCachedPerClass) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = lists.heads[cls];
    lists.heads[cls] = b;
    ++lists.counts[cls];
}

void FramePool::SetEnabled(bool enabled) {
    g_enabled.store(enabled, std::memory_order_relaxed);
}

bool FramePool::enabled() {
    return g_enabled.load(std::memory_order_relaxed);
}

size_t FramePool::cachedBlocks() {
    if (t_listsGone) return 0;
    size_t n = 0;
    for (size_t c : t_lists.counts) n += c;
    return n;
}

}  // namespace Platform::detail
