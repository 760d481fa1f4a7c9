/*
 * Draws integers and floats from one shared generator, created on first use. Each draw advances
 * the same sequence, so a repeatable run needs the same calls in the same order after InitState.
 */
#include "platform/core/Random.h"

#include <random>
#include <utility>

namespace Platform {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(0x5eedu);
    return generator;
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing, so it leaves the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Computed in 64 bits: the span of two ints can exceed INT_MAX.
    const std::int64_t span = static_cast<std::int64_t>(maxExclusive) - minInclusive;
    std::uniform_int_distribution<std::int64_t> dist(0, span - 1);
    return static_cast<int>(minInclusive + dist(Generator()));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    const float t = value();
    return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::value() {
    // 24 random bits over 2^24 - 1: both ends reachable.
    const std::uint32_t bits = Generator()() >> 8;
    // Both numbers fit a float exactly, so the largest draw divides to exactly 1.
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

}  // namespace Platform
