#pragma once
// Memory figures of the running engine, as a developer read-out shows them: the managed heap's
// size and used part, what the engine has allocated, what it has reserved from the system and the
// reserved part not in use. On the desktop they come from the C library's allocator and the
// process's resident size; tests install a scripted source with fixed figures.
#include <cstdint>
#include <memory>

namespace Platform {

struct MemorySample {
    uint64_t managedHeapSize = 0;  // bytes the heap holds from the system
    uint64_t managedUsedSize = 0;  // bytes of the heap in use
    uint64_t totalAllocated = 0;   // bytes the engine has allocated
    uint64_t totalReserved = 0;    // bytes the engine has reserved (resident)
    uint64_t totalUnusedReserved = 0;
};

class IMemoryCounterSource {
  public:
    virtual ~IMemoryCounterSource() = default;
    [[nodiscard]] virtual MemorySample Sample() const = 0;
};

// The desktop source: mallinfo2 for the heap, /proc/self/statm for the resident size.
class DesktopMemoryCounters final : public IMemoryCounterSource {
  public:
    [[nodiscard]] MemorySample Sample() const override;
};

// Fixed figures, changed by the test between reads.
class ScriptedMemoryCounters final : public IMemoryCounterSource {
  public:
    [[nodiscard]] MemorySample Sample() const override { return sample; }
    MemorySample sample;
};

class MemoryCounters {
  public:
    // The engine's name as read-outs print it before its own figures.
    static constexpr const char* kEngineName = "Engine";
    // The installed source's figures (the desktop source when none is installed).
    [[nodiscard]] static MemorySample Sample();
    // Null: back to the desktop source.
    static void SetSource(std::shared_ptr<IMemoryCounterSource> source);
};

}  // namespace Platform
