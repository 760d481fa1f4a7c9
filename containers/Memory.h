#pragma once
// The client's unmanaged memory. Every block is labelled with the allocator it came from:
//  - Persistent: lives until it is freed (aligned system allocation).
//  - Temp: lives until the frame loop calls ResetTemp(); Free on a temp block releases nothing
//  early.
// Counters per label let tests show that a steady state allocates nothing and that disposal leaks
// nothing. All functions are safe to call from any thread.
#include <cstddef>
#include <cstdint>

namespace Qk {

enum class Allocator : int32_t {
    Invalid = 0,
    Temp = 1,
    Persistent = 2,
};

class Memory {
  public:
    // An aligned block of at least `size` bytes (contents undefined). `alignment` must be a power
    // of two (std::invalid_argument otherwise); a size of 0 still gives a distinct block. Throws
    // std::bad_alloc when the system has no memory and std::invalid_argument for Invalid.
    static void* Malloc(size_t size, size_t alignment, Allocator label);
    // Gives a block back to the allocator it came from; null does nothing.
    static void Free(void* ptr, Allocator label);

    static void Clear(void* ptr, size_t size);
    // Non-overlapping copy.
    static void Copy(void* dst, const void* src, size_t size);
    // Copy that allows the ranges to overlap.
    static void Move(void* dst, const void* src, size_t size);

    // Ends the frame of the temp allocator: every temp block becomes invalid at once. The arena
    // keeps its chunks, so a frame that needs no more temp memory than earlier frames allocates
    // nothing.
    static void ResetTemp();

    // Blocks of `label` taken and not yet given back (temp: since the last ResetTemp).
    static int64_t LiveAllocations(Allocator label);
    // Every Malloc of `label` ever made; compare two readings to count the allocations in between.
    static uint64_t TotalAllocations(Allocator label);
    // Bytes of the temp arena handed out since the last ResetTemp.
    static size_t TempBytesInUse();
};

}  // namespace Qk
