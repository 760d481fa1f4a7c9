#pragma once
// The engine's random numbers: one seeded generator (mt19937), so a run is reproducible after
// InitState(seed). Default seed 0x5eed. Main thread only.
#include <cstdint>

namespace Platform {

class Random {
  public:
    static void InitState(std::uint32_t seed);
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty
    // (maxExclusive <= minInclusive).
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive]; the bounds may come in either order.
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float value();
};

}  // namespace Platform
