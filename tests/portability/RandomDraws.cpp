// Prints the game's random draws for a few seeds, one per line, so that builds against
// different standard libraries can be compared line by line.
#include <cstdint>
#include <cstdio>

#include "platform/core/Random.h"

int main() {
    struct Span {
        int min;
        int maxExclusive;
    };
    const Span spans[] = {{0, 2}, {0, 6}, {1, 5}, {-3, 4}, {0, 1000000007}, {INT32_MIN, INT32_MAX}};
    for (const uint64_t seed : {1ull, 2ull, 42ull, 20270102ull}) {
        orbrace::Random::Seed(seed);
        for (const Span& span : spans) {
            for (int i = 0; i < 50; ++i) {
                std::printf("%d\n", orbrace::Random::Range(span.min, span.maxExclusive));
            }
        }
        for (int i = 0; i < 50; ++i) {
            // Apart: the order in which arguments are worked out differs between compilers.
            const float value = orbrace::Random::Value();
            const float ranged = orbrace::Random::Range(-2.0f, 3.0f);
            std::printf("%.9g %.9g\n", value, ranged);
        }
    }
    return 0;
}
