#include "platform/diagnostics/MemoryCounters.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace Platform {

namespace {

std::shared_ptr<IMemoryCounterSource>& Installed() {
    static std::shared_ptr<IMemoryCounterSource> source;
    return source;
}

// Resident bytes of the process; 0 when /proc is not readable.
uint64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t sizePages = 0, residentPages = 0;
    if (!(statm >> sizePages >> residentPages)) return 0;
    const long page = sysconf(_SC_PAGESIZE);
    return residentPages * static_cast<uint64_t>(page > 0 ? page : 4096);
}

}  // namespace

MemorySample DesktopMemoryCounters::Sample() const {
    const struct mallinfo2 info = mallinfo2();
    MemorySample s;
    s.managedHeapSize = info.arena + info.hblkhd;
    s.managedUsedSize = info.uordblks + info.hblkhd;
    s.totalAllocated = s.managedUsedSize;
    // The resident size can lag the heap (pages not touched yet); never report less than used.
    s.totalReserved = std::max(ResidentBytes(), s.totalAllocated);
    s.totalUnusedReserved = s.totalReserved - s.totalAllocated;
    return s;
}

MemorySample MemoryCounters::Sample() {
    if (const auto& source = Installed()) return source->Sample();
    static const DesktopMemoryCounters desktop;
    return desktop.Sample();
}

void MemoryCounters::SetSource(std::shared_ptr<IMemoryCounterSource> source) {
    Installed() = std::move(source);
}

}  // namespace Platform
