/*
 * Checks angle, rounding, wrapping, series, median and curve helpers, for the greater part against
 * tables of inputs and expected results. Headings are in degrees and grow clockwise from 0 at +y,
 * so +x is 90, while VectorChangedByHeading turns a point anticlockwise; the two senses must not
 * be mixed when a table is extended. The tables also pin down the edges: which end of a range a
 * full turn lands on, where ties round to, and what zero, negative and empty input give. No engine
 * is needed, and only the last test draws random numbers, after seeding the generator.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/core/Random.h"
#include "util/MathUtil.h"

namespace orbrace {
namespace {

// For results that pass through trigonometric functions or blending in float and so are not exact.
// The wrapping and rounding tests use the tighter EXPECT_FLOAT_EQ instead.
constexpr float EPS = 1e-4f;
// Sine and cosine of 45 degrees, about 0.7071.
const float HALF_SQRT2 = std::sqrt(0.5f);

void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, EPS);
    EXPECT_NEAR(actual.y, expected.y, EPS);
}

TEST(MathUtil, HeadingsFromVectors) {
    struct Case {
        float x, y, heading;
    };
    // 90 - atan2(y, x) in degrees, wrapped into [0, 360].
    const Case cases[] = {{0, 1, 0},  {1, 0, 90}, {0, -1, 180}, {-1, 0, 270},
                          {0, 0, 90}, {1, 1, 45}, {1, -1, 135}, {-1, 1, 315}};
    // For (-1, 1) atan2 gives 135 degrees, and 90 - 135 = -45 wraps to 315. The zero vector is no
    // error: atan2(0, 0) is 0, which makes its heading 90.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_NEAR(MathUtil::GetAngle(c.x, c.y), c.heading, EPS);
        EXPECT_NEAR(MathUtil::GetAngle(glm::vec2(c.x, c.y)), c.heading, EPS);
        // From a point to a target: the heading of their difference.
        EXPECT_NEAR(MathUtil::GetAngle(2.0f, -3.0f, 2.0f + c.x, -3.0f + c.y), c.heading, EPS);
        EXPECT_NEAR(MathUtil::GetAngle(glm::vec2(2, -3), glm::vec2(2 + c.x, -3 + c.y)), c.heading,
                    EPS);
    }
}

TEST(MathUtil, HeadingConversions) {
    struct NormalCase {
        float heading;
        glm::vec2 normal;
    };
    // 450 is one full turn past 90 and gives the same normal, so headings need no wrapping
    // beforehand.
    const NormalCase normals[] = {
        {0, {0, 1}},  {90, {1, 0}}, {180, {0, -1}}, {270, {-1, 0}}, {45, {HALF_SQRT2, HALF_SQRT2}},
        {450, {1, 0}}};
    for (const NormalCase& c : normals) {
        SCOPED_TRACE(c.heading);
        ExpectNear(MathUtil::HeadingToNormal(c.heading), c.normal);
    }

    struct Case {
        float in, out;
    };
    // The result is 90 - in, wrapped: 180 gives -90 and so 270. An input of -270 gives 360, which
    // stays 360 and does not become 0.
    const Case convert[] = {{0, 90}, {90, 0}, {180, 270}, {-90, 180}, {450, 0}, {-270, 360}};
    for (const Case& c : convert) {
        EXPECT_NEAR(MathUtil::ConvertHeadingMathAngle(c.in), c.out, EPS) << c.in;
    }
    // The arcsine in degrees, wrapped: -1 gives -90 and so 270. The x of a normal cannot tell up
    // from down, so 0 is read as heading 0, not 180.
    const Case fromX[] = {{1, 90}, {0, 0}, {-1, 270}, {HALF_SQRT2, 45}};
    for (const Case& c : fromX) {
        EXPECT_NEAR(MathUtil::XnormalToHeading(c.in), c.out, EPS) << c.in;
    }
    // The arccosine in degrees, so 0.5 gives 60. The y of a normal cannot tell right from left, so
    // 0 is read as 90, not 270.
    const Case fromY[] = {{1, 0}, {0, 90}, {-1, 180}, {0.5f, 60}};
    for (const Case& c : fromY) {
        EXPECT_NEAR(MathUtil::YnormalToHeading(c.in), c.out, EPS) << c.in;
    }
}

TEST(MathUtil, RotatingAPointAnticlockwise) {
    struct Case {
        glm::vec2 point;
        float angle;
        glm::vec2 rotated;
    };
    // A positive angle takes (1, 0) to (0, 1), which as headings goes from 90 down to 0: the
    // opposite sense to a heading that grows.
    const Case cases[] = {{{1, 0}, 90, {0, 1}},
                          {{0, 1}, 90, {-1, 0}},
                          {{1, 2}, 180, {-1, -2}},
                          {{1, 0}, 45, {HALF_SQRT2, HALF_SQRT2}},
                          {{3, 4}, 0, {3, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        ExpectNear(MathUtil::VectorChangedByHeading(c.point, c.angle), c.rotated);
        ExpectNear(MathUtil::VectorChangedByHeading(c.point.x, c.point.y, c.angle), c.rotated);
    }
}

TEST(MathUtil, WrappingAngles) {
    struct Case {
        float in, wrapped, wrapped180;
    };
    // 0 and 360 both stay as they are. Whole turns from above end at 360 (720), from below at 0
    // (-360). The second form keeps both 180 and -180, and takes 181 to 181 - 360 = -179.
    const Case cases[] = {{360, 360, 0},    {720, 360, 0},   {721, 1, 1},      {-1, 359, -1},
                          {-360, 0, 0},     {0, 0, 0},       {180, 180, 180},  {181, 181, -179},
                          {-181, 179, 179}, {540, 180, 180}, {-180, 180, -180}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MathUtil::WrapAngle(c.in), c.wrapped) << c.in;
        EXPECT_FLOAT_EQ(MathUtil::WrapAngle180(c.in), c.wrapped180) << c.in;
    }
}

TEST(MathUtil, ApproximatelyIncludesTheLimit) {
    // 1, 1.5 and 0.5 are exact in binary, so the difference equals the limit exactly and the edge
    // itself is tested.
    EXPECT_TRUE(MathUtil::Approximately(1.0f, 1.5f, 0.5f));
    EXPECT_TRUE(MathUtil::Approximately(-1.0f, 1.0f, 2.0f));
    EXPECT_FALSE(MathUtil::Approximately(1.0f, 1.6f, 0.5f));
}

TEST(MathUtil, FloorAndRoundToUnits) {
    struct Case {
        float number, unit, result;
    };
    // Rounds towards minus infinity, not towards zero: -1 / 5 = -0.2 goes down to -1, times 5 is
    // -5.
    const Case floors[] = {{7, 5, 5}, {-1, 5, -5}, {2.75f, 0.5f, 2.5f}, {10, 5, 10}};
    for (const Case& c : floors) {
        EXPECT_FLOAT_EQ(MathUtil::Floor(c.number, c.unit), c.result) << c.number << " / " << c.unit;
    }
    // Ties go to the even multiple of the unit: 12.5 / 5 = 2.5 becomes 2 and so 10, while 17.5 / 5
    // = 3.5 becomes 4 and so 20.
    const Case rounds[] = {{2.5f, 1, 2}, {3.5f, 1, 4},   {-2.5f, 1, -2}, {-3.5f, 1, -4},
                           {2.4f, 1, 2}, {2.6f, 1, 3},   {-2.6f, 1, -3}, {-2.4f, 1, -2},
                           {7, 5, 5},    {12.5f, 5, 10}, {17.5f, 5, 20}, {0.75f, 0.5f, 1}};
    for (const Case& c : rounds) {
        EXPECT_FLOAT_EQ(MathUtil::Round(c.number, c.unit), c.result) << c.number << " / " << c.unit;
    }
}

TEST(MathUtil, RepeatIntegersKeepTheSignFloatsWrapIntoTheRange) {
    struct Case {
        int t, min, max, asInt;
        float asFloat;
    };
    // Both ends belong to the range, so its length is max - min + 1: 12 in 0..9 is 12 - 10 = 2,
    // and 6 in 3..5 is 3. The integer remainder keeps its sign, so -11 gives -1, where the float
    // form adds a length and gives 9.
    const Case cases[] = {{12, 0, 9, 2, 2}, {-1, 0, 9, -1, 9},  {5, 3, 5, 5, 5},
                          {6, 3, 5, 3, 3},  {-11, 0, 9, -1, 9}, {9, 0, 9, 9, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " in " << c.min << ".." << c.max);
        EXPECT_EQ(MathUtil::Repeat(c.t, c.min, c.max), c.asInt);
        EXPECT_FLOAT_EQ(MathUtil::Repeat(static_cast<float>(c.t), static_cast<float>(c.min),
                                         static_cast<float>(c.max)),
                        c.asFloat);
    }
    EXPECT_FLOAT_EQ(MathUtil::Repeat(2.5f, 0.0f, 1.0f), 0.5f);
    // -0.5 + 10 = 9.5. A float result can therefore lie above max, though below max + 1.
    EXPECT_FLOAT_EQ(MathUtil::Repeat(-0.5f, 0.0f, 9.0f), 9.5f);
}

TEST(MathUtil, SummationAndFactorial) {
    struct Case {
        int n, summation;
        long long factorial;
    };
    // Summation is n(n + 1) / 2 for negative n too: -4 * -3 / 2 = 6. Factorial gives back n itself
    // for n below 2, including 0 for 0. 20! is the largest factorial that fits into a signed
    // 64-bit integer.
    const Case cases[] = {
        {0, 0, 0},   {1, 1, 1},   {2, 3, 2},         {5, 15, 120},
        {-2, 1, -2}, {-4, 6, -4}, {10, 55, 3628800}, {20, 210, 2432902008176640000LL}};
    for (const Case& c : cases) {
        EXPECT_EQ(MathUtil::Summation(c.n), c.summation) << c.n;
        EXPECT_EQ(MathUtil::Factorial(c.n), c.factorial) << c.n;
    }
}

TEST(MathUtil, AbsOfVectors) {
    EXPECT_EQ(MathUtil::Abs(glm::vec2(-1, 2)), glm::vec2(1, 2));
    EXPECT_EQ(MathUtil::Abs(glm::vec3(-1, -2, 3)), glm::vec3(1, 2, 3));
}

TEST(MathUtil, MedianOfOddAndEvenCounts) {
    struct Case {
        std::vector<float> numbers;
        float median;
    };
    const Case cases[] = {
        {{3, 1, 2}, 2}, {{4, 1, 3, 2}, 2.5f}, {{5}, 5}, {{-1, -3}, -2}, {{2, 2, 9, 1}, 2}};
    for (const Case& c : cases) {
        // MedianNonAlloc sorts its argument, so it gets a copy, and it must run after the check
        // that Median left the order alone.
        std::vector<float> copy = c.numbers;
        EXPECT_FLOAT_EQ(MathUtil::Median(copy), c.median);
        EXPECT_EQ(copy, c.numbers);  // Median leaves its input alone
        EXPECT_FLOAT_EQ(MathUtil::MedianNonAlloc(copy), c.median);
        EXPECT_TRUE(std::is_sorted(copy.begin(), copy.end()));  // sorted in place
    }
    std::array<float, 3> fixed = {9, 7, 8};
    EXPECT_FLOAT_EQ(MathUtil::MedianNonAlloc(fixed), 8.0f);
    EXPECT_EQ(fixed, (std::array<float, 3>{7, 8, 9}));
}

TEST(MathUtil, MedianOfNothingIsAnError) {
    std::vector<float> empty;
    // Pass 0 calls Median, pass 1 MedianNonAlloc. A try block is used because the message is
    // compared as well as the type.
    for (int nonAlloc = 0; nonAlloc < 2; ++nonAlloc) {
        try {
            nonAlloc ? MathUtil::MedianNonAlloc(empty) : MathUtil::Median(empty);
            ADD_FAILURE() << "no error for an empty input";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Median of empty array not defined.");
        }
    }
}

TEST(MathUtil, QuadraticBezierClampsTimeAndDropsZ) {
    // The z values are not 0, so a z of 0 in the result cannot have come from the input points.
    const glm::vec3 start(0, 0, 5), control(1, 2, 7), end(2, 0, 9);
    struct Case {
        float time;
        glm::vec3 point;
    };
    // x = 2tu + 2t², y = 4tu with u = 1 - t.
    const Case cases[] = {{0, {0, 0, 0}}, {0.5f, {1, 1, 0}}, {0.25f, {0.5f, 0.75f, 0}},
                          {1, {2, 0, 0}}, {-1, {0, 0, 0}},   {2, {2, 0, 0}}};
    // At t = 0.25, u = 0.75: x = 0.375 + 0.125 = 0.5 and y = 0.75. Times -1 and 2 give the end
    // points for 0 and 1.
    for (const Case& c : cases) {
        const glm::vec3 p = MathUtil::QuadraticBezier(start, control, end, c.time);
        EXPECT_NEAR(p.x, c.point.x, EPS) << c.time;
        EXPECT_NEAR(p.y, c.point.y, EPS) << c.time;
        EXPECT_EQ(p.z, 0.0f) << c.time;
    }
}

TEST(MathUtil, RandomOnUnitCircleIsAlwaysUnitLength) {
    // A fixed seed makes a failing draw repeatable.
    Random::Seed(7);
    for (int i = 0; i < 200; ++i) {
        EXPECT_NEAR(glm::length(MathUtil::RandomOnUnitCircle()), 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace orbrace
