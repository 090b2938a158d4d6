#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Random.h"

namespace orbrace {
namespace {

struct RangeCase {
    uint64_t seed;
    int min;
    int maxExclusive;
    std::array<int, 6> draws;
};

// Worked out apart from any standard library: the first outputs of mt19937_64 (a standard
// sequence), each times the span, the high 64 bits of the product kept.
TEST(Random, IntegerRangesGiveTheSameNumbersEverywhere) {
    const RangeCase cases[] = {
        {1, 0, 6, {0, 0, 2, 0, 2, 5}},
        {2, -3, 4, {3, 2, 2, 3, -2, -3}},
        {2, 1, 6, {5, 5, 4, 5, 2, 1}},
        {20270102,
         0,
         1000000007,
         {524378818, 624684997, 793740537, 739598343, 104391415, 320153358}},
        {20270102,
         INT32_MIN,
         INT32_MAX,
         {104706210, 535517968, 1261605977, 1029067028, -1699125935, -772435456}},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "seed " << c.seed << ", " << c.min << " to " << c.maxExclusive);
        Random::Seed(c.seed);
        std::array<int, 6> drawn{};
        for (int& d : drawn) {
            d = Random::Range(c.min, c.maxExclusive);
        }
        EXPECT_EQ(drawn, c.draws);
    }
}

TEST(Random, FloatsComeFromTheTop24Bits) {
    Random::Seed(1);
    // 2469588189546311528 >> 40 = 2246077, 2516265689700432462 >> 40 = 2288530.
    EXPECT_EQ(Random::Value(), 2246077.0f / 16777216.0f);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), 2288530.0f / 16777215.0f);
    EXPECT_EQ(Random::UnitFromBits(UINT64_MAX), 16777215.0f / 16777216.0f) << "never 1";
}

struct DrawCase {
    const char* name;
    uint64_t bound;
    std::vector<uint64_t> draws;
    uint64_t result;
    size_t drawsUsed;
};

// Scripted draws reach the rejection, which real draws meet once in billions.
TEST(Random, DrawsThatWouldFavourLowResultsAreDrawnAgain) {
    const DrawCase cases[] = {
        // 2^64 mod 3 = 1: only a product whose low half is 0 is thrown away.
        {"rejected once", 3, {0, uint64_t{1} << 63}, 1, 2},
        {"low half below the bound but kept", 3, {6148914691236517206u}, 1, 1},
        {"top of the range", 3, {UINT64_MAX}, 2, 1},
        // 2^64 mod (3 * 2^62) = 2^62: low halves below that are drawn again.
        {"rejected twice", 3ull << 62, {4, 8, 5}, 3, 3},
        {"a bound of 1", 1, {12345}, 0, 1},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        size_t next = 0;
        const uint64_t result = Random::Below(c.bound, [&] { return c.draws.at(next++); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(next, c.drawsUsed);
    }
}

TEST(Random, WideProductsMatchTheirHalves) {
    struct Product {
        uint64_t a, b, high, low;
    };
    const Product products[] = {
        {UINT64_MAX, UINT64_MAX, UINT64_MAX - 1, 1},
        {uint64_t{1} << 32, uint64_t{1} << 32, 1, 0},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0xFFFFFFFE00000001u},
        {2469588189546311528u, 6, 0, 14817529137277869168u},
        {9673081789329051404u, 1000000007, 524378818, 3720304377595289940u},
    };
    for (const Product& p : products) {
        uint64_t low = 0;
        EXPECT_EQ(Random::MultiplyWide(p.a, p.b, low), p.high) << p.a << " * " << p.b;
        EXPECT_EQ(low, p.low) << p.a << " * " << p.b;
    }
}

}  // namespace
}  // namespace orbrace
