#pragma once
// Small math helpers: 2D geometry on float pairs, bit positions and layered simplex noise.
#include <bit>
#include <cstdint>

#include <glm/vec2.hpp>

namespace Qk {

struct QkMath {
    static float square(float x) { return x * x; }
    static float det(glm::vec2 vector1, glm::vec2 vector2) {
        return vector1.x * vector2.y - vector1.y * vector2.x;
    }
    // Positive when c lies left of the directed line a -> b, zero on it, negative to the right.
    static float leftOf(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        return (b.y - a.y) * (a.x - c.x) - (b.x - a.x) * (a.y - c.y);
    }
    // Position (from 1) of the highest set bit; 0 for 0.
    [[nodiscard]] static int32_t GetHighBit(uint32_t value) {
        return static_cast<int32_t>(std::bit_width(value));
    }
    // Position (from 1) of the lowest set bit; 32 for 0.
    static int32_t GetLowBit(uint32_t value) { return GetHighBit(value ^ (value - 1u)); }
    // Sum over `octaves` layers of amplitude * simplex(xy * frequency), frequency scaled by
    // `lacunarity` and amplitude by `persistence` after each layer; 0 for no octaves.
    [[nodiscard]] static float GetNoiseValue(glm::vec2 xy, int32_t octaves, float lacunarity,
                                             float persistence, float amplitude, float frequency);
};

}  // namespace Qk
