#include "platform/core/Random.h"

#include <cmath>

namespace orbrace {

std::mt19937_64& Random::Generator() {
    // Process-wide, like the engine's random service; seeded with a fixed value until told.
    static std::mt19937_64 generator(5489u);
    return generator;
}

void Random::Seed(uint64_t seed) {
    Generator().seed(seed);
}

float Random::Value() {
    // 24 random bits give every float in [0, 1) on a uniform grid, never 1.
    const uint64_t bits = Generator()() >> 40;
    return static_cast<float>(bits) * (1.0f / 16777216.0f);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    std::uniform_int_distribution<int> distribution(min, maxExclusive - 1);
    return distribution(Generator());
}

float Random::Range(float min, float max) {
    return min + (max - min) * (static_cast<float>(Generator()() >> 40) / 16777215.0f);
}

glm::vec2 Random::InsideUnitCircle() {
    // Radius from the square root of a uniform value, so that the points cover the disc
    // evenly.
    const float angle = Value() * 6.28318530718f;
    const float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace orbrace
