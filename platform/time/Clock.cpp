/*
 * Reads the monotonic clock as seconds in a double, and sleeps until a time given on that same
 * scale.
 */
#include "platform/time/Clock.h"

#include <chrono>
#include <thread>

namespace Platform {

double SteadyClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::SleepUntil(double t) {
    using namespace std::chrono;
    const auto target =
        steady_clock::time_point(duration_cast<steady_clock::duration>(duration<double>(t)));
    // Returns without waiting when the target has passed.
    std::this_thread::sleep_until(target);
}

}  // namespace Platform
