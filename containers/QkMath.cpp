/*
 * Sums octaves of 2D simplex noise, scaling frequency by `lacunarity` and amplitude by
 * `persistence` after each; with `octaves` at 0 or below the result is 0.
 */
#include "containers/QkMath.h"

#include <glm/gtc/noise.hpp>

namespace Qk {

float QkMath::GetNoiseValue(glm::vec2 xy, int32_t octaves, float lacunarity, float persistence,
                            float amplitude, float frequency) {
    float sum = 0.0f;
    for (int32_t i = 0; i < octaves; ++i) {
        sum += amplitude * glm::simplex(glm::vec2(xy.x * frequency, xy.y * frequency));
        frequency *= lacunarity;
        amplitude *= persistence;
    }
    return sum;
}

}  // namespace Qk
