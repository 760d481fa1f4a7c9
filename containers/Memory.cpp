/*
 * Persistent blocks come straight from the system and go back to it on Free, while temp blocks are
 * cut from one shared arena and end together at ResetTemp. Malloc and Free also keep the counters
 * for each label. A mutex guards the arena; the counters are relaxed atomics, so reading one gives
 * a number but orders no other memory access.
 */
#include "containers/Memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QK_MEMORY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QK_MEMORY_ASAN 1
#endif
#endif

namespace Qk {
namespace {

// Counters are indexed by the enum's value, so slot 0 (Invalid) stays unused and a new allocator
// label needs a larger count.
constexpr size_t kLabelCount = 3;
std::atomic<int64_t> g_live[kLabelCount];
std::atomic<uint64_t> g_total[kLabelCount];

size_t LabelIndex(Allocator label) {
    auto index = static_cast<size_t>(label);
    // A negative enum value becomes a huge size_t in the cast and is caught by the range test.
    if (label == Allocator::Invalid || index >= kLabelCount)
        throw std::invalid_argument("Memory: invalid allocator label");
    return index;
}

bool IsPowerOfTwo(size_t v) {
    // v & (v - 1) clears the lowest set bit: 8 & 7 is 0, but 12 & 11 leaves 8.
    return v != 0 && (v & (v - 1)) == 0;
}

void* SystemAlloc(size_t size, size_t alignment) {
    // posix_memalign rejects alignments smaller than a pointer, so a request for 4 is raised to 8
    // on a 64-bit system.
    if (alignment < sizeof(void*)) alignment = sizeof(void*);
    void* p = nullptr;
    if (posix_memalign(&p, alignment, size == 0 ? 1 : size) != 0) throw std::bad_alloc();
    return p;
}

// Bump arena for the per-frame allocator. Chunks are kept across resets; a request larger than a
// chunk gets a block of its own, released at the reset. With AddressSanitizer every request gets
// its own block so that overruns of temp memory are reported too.
class TempArena {
  public:
    [[maybe_unused]] static constexpr size_t kChunkSize =
        256 * 1024;  // unused under AddressSanitizer

    void* Allocate(size_t size, size_t alignment) {
        std::lock_guard lock(mutex_);
#ifdef QK_MEMORY_ASAN
        void* p = SystemAlloc(size, alignment);
        large_.push_back(p);
        used_ += size;
        return p;
#else
        // Counting the alignment leaves room for the worst padding, so 256 KiB aligned to 16 gets
        // its own block.
        if (size + alignment > kChunkSize) {
            void* p = SystemAlloc(size, alignment);
            large_.push_back(p);
            used_ += size;
            return p;
        }
        for (;;) {
            if (current_ < chunks_.size()) {
                auto base = reinterpret_cast<uintptr_t>(chunks_[current_]);
                // Rounds the address up to the alignment: 1005 with 16 gives 1020, and masking the
                // low bits gives 1008.
                uintptr_t at = (base + offset_ + alignment - 1) & ~(uintptr_t(alignment) - 1);
                if (at + size <= base + kChunkSize) {
                    offset_ = at + size - base;
                    used_ += size;
                    return reinterpret_cast<void*>(at);
                }
                // The rest of this chunk stays unused until the reset; chunks kept from earlier
                // frames are tried before a new one is taken.
                ++current_;
                offset_ = 0;
                continue;
            }
            chunks_.push_back(SystemAlloc(kChunkSize, 64));
            current_ = chunks_.size() - 1;
            offset_ = 0;
        }
#endif
    }

    void Reset() {
        std::lock_guard lock(mutex_);
        for (void* p : large_) std::free(p);
        large_.clear();
        current_ = 0;
        offset_ = 0;
        used_ = 0;
    }

    size_t Used() {
        std::lock_guard lock(mutex_);
        return used_;
    }

    ~TempArena() {
        for (void* p : large_) std::free(p);
        for (void* p : chunks_) std::free(p);
    }

  private:
    std::mutex mutex_;
    std::vector<void*> chunks_;
    std::vector<void*> large_;
    size_t current_ = 0;
    size_t offset_ = 0;
    size_t used_ = 0;
};

TempArena& Arena() {
    static TempArena arena;
    return arena;
}

}  // namespace

void* Memory::Malloc(size_t size, size_t alignment, Allocator label) {
    size_t index = LabelIndex(label);
    if (!IsPowerOfTwo(alignment))
        throw std::invalid_argument("Memory: alignment must be a power of two");
    void* p =
        label == Allocator::Temp ? Arena().Allocate(size, alignment) : SystemAlloc(size, alignment);
    // Counted only after the allocation succeeded, so a throw leaves both counters as they were.
    g_live[index].fetch_add(1, std::memory_order_relaxed);
    g_total[index].fetch_add(1, std::memory_order_relaxed);
    return p;
}

void Memory::Free(void* ptr, Allocator label) {
    size_t index = LabelIndex(label);
    // The label is checked first, so even a null pointer with an invalid label throws.
    if (ptr == nullptr) return;
    if (label == Allocator::Persistent) std::free(ptr);
    g_live[index].fetch_sub(1, std::memory_order_relaxed);
}

void Memory::Clear(void* ptr, size_t size) {
    // The size test lets an empty range pass a null pointer, which memset must not be given.
    if (size != 0) std::memset(ptr, 0, size);
}

void Memory::Copy(void* dst, const void* src, size_t size) {
    if (size != 0) std::memcpy(dst, src, size);
}

void Memory::Move(void* dst, const void* src, size_t size) {
    if (size != 0) std::memmove(dst, src, size);
}

void Memory::ResetTemp() {
    Arena().Reset();
    // Temp blocks that were not freed one by one are gone too, so the count restarts at zero;
    // freeing an older temp block after this would make it negative.
    g_live[static_cast<size_t>(Allocator::Temp)].store(0, std::memory_order_relaxed);
}

int64_t Memory::LiveAllocations(Allocator label) {
    return g_live[LabelIndex(label)].load(std::memory_order_relaxed);
}

uint64_t Memory::TotalAllocations(Allocator label) {
    return g_total[LabelIndex(label)].load(std::memory_order_relaxed);
}

size_t Memory::TempBytesInUse() {
    return Arena().Used();
}

}  // namespace Qk
