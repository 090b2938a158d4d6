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
    // 64 uniform bits.
    static uint64_t Bits();
    // The seed of a race that is to repeat: the seed given last while nothing has been drawn
    // since (a run started with --seed races that seed, as simulate would), else 64 new bits.
    static uint64_t SeedForARace();
    // A uniform point inside the unit circle.
    static glm::vec2 InsideUnitCircle();

    // Uniform in [0, bound) from 64-bit draws, by multiply-shift with rejection: the
    // standard library's distributions differ between libraries, so a seed would not be
    // one race everywhere. 0 when the bound is 0.
    template <class Draw>
    static uint64_t Below(uint64_t bound, Draw&& draw) {
        uint64_t low = 0;
        uint64_t high = MultiplyWide(draw(), bound, low);
        if (low < bound) {
            // 2^64 mod bound: the draws whose products would favour the lowest results.
            const uint64_t threshold = (0 - bound) % bound;
            while (low < threshold) {
                high = MultiplyWide(draw(), bound, low);
            }
        }
        return high;
    }
    // The high half of a * b; the low half goes to `low`. By hand, for compilers without a
    // 128-bit type.
    static uint64_t MultiplyWide(uint64_t a, uint64_t b, uint64_t& low);
    // Uniform in [0, 1) from the top 24 bits of a 64-bit draw, every float on that grid.
    static float UnitFromBits(uint64_t bits) {
        return static_cast<float>(bits >> 40) * (1.0f / 16777216.0f);
    }

private:
    static std::mt19937_64& Generator();
    // The generator, for a draw.
    static std::mt19937_64& Draw();
};

}  // namespace orbrace
