#include "platform/core/Random.h"

#include <cmath>

namespace orbrace {

std::mt19937_64& Random::Generator() {
    // Process-wide, like the engine's random service; seeded with a fixed value until told.
    static std::mt19937_64 generator(5489u);
    return generator;
}

namespace {
// The seed given last, and whether anything has been drawn since.
uint64_t lastSeed = 5489u;
bool drawnSinceSeed = false;
}  // namespace

void Random::Seed(uint64_t seed) {
    Generator().seed(seed);
    lastSeed = seed;
    drawnSinceSeed = false;
}

uint64_t Random::SeedForARace() {
    return drawnSinceSeed ? Bits() : lastSeed;
}

std::mt19937_64& Random::Draw() {
    drawnSinceSeed = true;
    return Generator();
}

uint64_t Random::Bits() {
    return Draw()();
}

float Random::Value() {
    return UnitFromBits(Draw()());
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    const uint64_t offset = Below(span, Draw());
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(offset));
}

uint64_t Random::MultiplyWide(uint64_t a, uint64_t b, uint64_t& low) {
    constexpr uint64_t HALF = 0xFFFFFFFFu;
    const uint64_t aLow = a & HALF;
    const uint64_t aHigh = a >> 32;
    const uint64_t bLow = b & HALF;
    const uint64_t bHigh = b >> 32;
    const uint64_t lowLow = aLow * bLow;
    const uint64_t highLow = aHigh * bLow;
    const uint64_t lowHigh = aLow * bHigh;
    const uint64_t highHigh = aHigh * bHigh;
    // The middle column with the carry out of the low one; it cannot overflow.
    const uint64_t middle = (lowLow >> 32) + (highLow & HALF) + lowHigh;
    low = (middle << 32) | (lowLow & HALF);
    return highHigh + (highLow >> 32) + (middle >> 32);
}

float Random::Range(float min, float max) {
    return min + (max - min) * (static_cast<float>(Draw()() >> 40) / 16777215.0f);
}

glm::vec2 Random::InsideUnitCircle() {
    // Radius from the square root of a uniform value, so that the points cover the disc
    // evenly.
    const float angle = Value() * 6.28318530718f;
    const float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace orbrace
