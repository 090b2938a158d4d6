#pragma once

#include <cstdint>
#include <random>

#include <glm/glm.hpp>

namespace orbrace {

// The game's one random generator. Seed it (--seed) and a run repeats exactly.
class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform in [0, 1).
    static float Value();
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Uniform float in [min, max].
    static float Range(float min, float max);
    // A uniform point inside the unit circle.
    static glm::vec2 InsideUnitCircle();

private:
    static std::mt19937_64& Generator();
};

}  // namespace orbrace
