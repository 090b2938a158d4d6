/*
 * Converts between vectors, headings and mathematical angles, and rounds, wraps, sums and takes
 * medians of numbers. The heading functions work in degrees and wrap their result last; the
 * trigonometric functions of the standard library use radians, so the two constants convert at
 * that border. Overloads that take vectors forward to those that take coordinates, and both
 * medians sort first and then share one helper. No function keeps anything between calls, though
 * the unit circle one draws on the shared random source.
 */
#include "util/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/constants.hpp>

#include "platform/core/Random.h"

namespace orbrace {

namespace {

constexpr float RAD_TO_DEG = 180.0f / glm::pi<float>();
constexpr float DEG_TO_RAD = glm::pi<float>() / 180.0f;

// The middle of numbers already sorted.
float SortedMedian(std::span<const float> sorted) {
    // An empty span has to stop here: half would be 0, and half - 1 would wrap round to a huge
    // index.
    if (sorted.empty()) {
        throw std::invalid_argument("Median of empty array not defined.");
    }
    const size_t half = sorted.size() / 2;
    if (sorted.size() % 2 == 1) {
        return sorted[half];
    }
    // An even count has two middles: for 1, 2, 4, 10 half is 2, so 2 and 4 give 3.
    return (sorted[half - 1] + sorted[half]) / 2.0f;
}

bool IsEven(float whole) {
    // fmod keeps the sign of its first operand: -4 gives -0, which still compares equal to 0.
    return std::fmod(whole, 2.0f) == 0.0f;
}

}  // namespace

float MathUtil::GetAngle(float x, float y) {
    // For (-1, 0) atan2 gives 180 degrees, so 90 - 180 = -90, which wraps to 270.
    return WrapAngle(90.0f - std::atan2(y, x) * RAD_TO_DEG);
}

float MathUtil::GetAngle(float x, float y, float targetX, float targetY) {
    return GetAngle(targetX - x, targetY - y);
}

float MathUtil::GetAngle(glm::vec2 positions) {
    return GetAngle(positions.x, positions.y);
}

float MathUtil::GetAngle(glm::vec2 positions, glm::vec2 target) {
    return GetAngle(positions.x, positions.y, target.x, target.y);
}

glm::vec2 MathUtil::HeadingToNormal(float heading) {
    const float w = WrapAngle(90.0f - heading) * DEG_TO_RAD;
    return {std::cos(w), std::sin(w)};
}

float MathUtil::ConvertHeadingMathAngle(float heading) {
    return WrapAngle(90.0f - heading);
}

float MathUtil::XnormalToHeading(float xNormalized) {
    // acos answers 0 to 180 degrees, so the vector is taken to point to the upper half: -1 gives
    // -90, wrapped to 270. An input outside [-1, 1] gives NaN, which both wrapping loops let
    // through.
    return WrapAngle(90.0f - std::acos(xNormalized) * RAD_TO_DEG);
}

float MathUtil::YnormalToHeading(float yNormalized) {
    // asin answers -90 to 90 degrees, so the vector is taken to point to the right half: -1 gives
    // 180.
    return WrapAngle(90.0f - std::asin(yNormalized) * RAD_TO_DEG);
}

glm::vec2 MathUtil::VectorChangedByHeading(glm::vec2 position, float heading) {
    return VectorChangedByHeading(position.x, position.y, heading);
}

glm::vec2 MathUtil::VectorChangedByHeading(float positionX, float positionY, float heading) {
    const float c = std::cos(heading * DEG_TO_RAD);
    const float s = std::sin(heading * DEG_TO_RAD);
    return {c * positionX - s * positionY, c * positionY + s * positionX};
}

float MathUtil::WrapAngle(float angle) {
    // One turn comes off per pass, so 725 needs two to reach 5. The strict comparisons leave both
    // 0 and 360 as they are.
    while (angle > 360.0f) {
        angle -= 360.0f;
    }
    while (angle < 0.0f) {
        angle += 360.0f;
    }
    return angle;
}

float MathUtil::WrapAngle180(float angle) {
    while (angle > 180.0f) {
        angle -= 360.0f;
    }
    while (angle < -180.0f) {
        angle += 360.0f;
    }
    return angle;
}

bool MathUtil::Approximately(float a, float b, float maxDifference) {
    return std::abs(a - b) <= maxDifference;
}

float MathUtil::Floor(float number, float unitLimit) {
    // floor goes towards minus infinity, also below zero: -7 with a unit of 5 gives -2 units, so
    // -10.
    return std::floor(number / unitLimit) * unitLimit;
}

float MathUtil::Round(float number, float unitLimit) {
    const float n = number / unitLimit;
    float whole = 0.0f;
    // Exact halves are caught before the usual rounding, and the signs are split so that both
    // sides mirror each other. With a unit of 10, 25 is 2.5 units and goes to 20, 35 goes to 40,
    // and -25 goes to -20.
    if (n >= 0.0f) {
        const float below = std::floor(n);
        whole = (n - below == 0.5f) ? (IsEven(below) ? below : below + 1.0f) : std::floor(n + 0.5f);
    } else {
        const float above = std::ceil(n);
        whole = (above - n == 0.5f) ? (IsEven(above) ? above : above - 1.0f) : std::ceil(n - 0.5f);
    }
    return whole * unitLimit;
}

int MathUtil::Repeat(int t, int min, int max) {
    // The + 1 makes max itself one of the values: in 1 to 3, 3 stays 3 and 4 becomes 1.
    return min + (t - min) % (max - min + 1);
}

float MathUtil::Repeat(float t, float min, float max) {
    const float length = max - min + 1.0f;
    const float x = t - min;
    // floor, unlike the integer remainder, brings values below min in from the top: for 0 to 3 the
    // length is 4, and -1 gives -1 + 4 = 3.
    const float r = x - std::floor(x / length) * length;
    return min + std::clamp(r, 0.0f, length);
}

int MathUtil::Summation(int number) {
    // One of two neighbours is even, so the halving is exact. The product must fit an int, which
    // holds up to 46340.
    return number * (number + 1) / 2;
}

long long MathUtil::Factorial(int number) {
    if (number < 2) {
        return number;
    }
    // The recursive result is a long long, so the product is too; 20! is the largest that fits.
    return number * Factorial(number - 1);
}

glm::vec2 MathUtil::Abs(glm::vec2 vector) {
    return glm::abs(vector);
}

glm::vec3 MathUtil::Abs(glm::vec3 vector) {
    return glm::abs(vector);
}

float MathUtil::Median(std::span<const float> sourceNumbers) {
    std::vector<float> sorted(sourceNumbers.begin(), sourceNumbers.end());
    std::sort(sorted.begin(), sorted.end());
    return SortedMedian(sorted);
}

float MathUtil::MedianNonAlloc(std::span<float> sourceNumbers) {
    std::sort(sourceNumbers.begin(), sourceNumbers.end());
    return SortedMedian(sourceNumbers);
}

glm::vec3 MathUtil::QuadraticBezier(glm::vec3 startPoint, glm::vec3 controlPoint,
                                    glm::vec3 endPoint, float time) {
    const float t = std::clamp(time, 0.0f, 1.0f);
    const float u = 1.0f - t;
    const auto along = [&](float s, float c, float e) {
        // The three weights add up to 1; halfway they are 0.25, 0.5 and 0.25.
        return u * u * s + 2.0f * t * u * c + t * t * e;
    };
    return {along(startPoint.x, controlPoint.x, endPoint.x),
            along(startPoint.y, controlPoint.y, endPoint.y), 0.0f};
}

glm::vec2 MathUtil::RandomOnUnitCircle() {
    glm::vec2 point(0.0f);
    // A zero vector has no direction and normalizing it would divide by zero, so a draw at the
    // exact centre is repeated.
    while (point == glm::vec2(0.0f)) {
        point = Random::InsideUnitCircle();
        if (point != glm::vec2(0.0f)) {
            point = glm::normalize(point);
        }
    }
    return point;
}

}  // namespace orbrace
