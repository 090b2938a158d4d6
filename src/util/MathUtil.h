#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace orbrace {

// Small numeric helpers. Angles are in degrees. A heading is measured from +y, growing
// clockwise (0 along +y, 90 along +x); the mathematical angle (from +x, anticlockwise) is
// 90 minus the heading. Headings are wrapped to [0, 360], 360 itself staying 360.
class MathUtil {
public:
    MathUtil() = delete;

    // The heading of the vector (x, y); 90 for (0, 0).
    static float GetAngle(float x, float y);
    // The heading from (x, y) towards (targetX, targetY).
    static float GetAngle(float x, float y, float targetX, float targetY);
    static float GetAngle(glm::vec2 positions);
    static float GetAngle(glm::vec2 positions, glm::vec2 target);
    // The unit vector of a heading.
    static glm::vec2 HeadingToNormal(float heading);
    // Heading to mathematical angle and back (the same formula both ways).
    static float ConvertHeadingMathAngle(float heading);
    static float XnormalToHeading(float xNormalized);
    static float YnormalToHeading(float yNormalized);
    // The point rotated anticlockwise about the origin by `heading` taken as a mathematical
    // angle.
    static glm::vec2 VectorChangedByHeading(glm::vec2 position, float heading);
    static glm::vec2 VectorChangedByHeading(float positionX, float positionY, float heading);
    static float WrapAngle(float angle);
    // To [-180, 180].
    static float WrapAngle180(float angle);
    static bool Approximately(float a, float b, float maxDifference);
    // Down to a multiple of `unitLimit` (which must not be 0).
    static float Floor(float number, float unitLimit);
    // To the nearest multiple of `unitLimit`, halves to the even multiple.
    static float Round(float number, float unitLimit);
    // `t` brought into [min, max]; the integer version keeps the sign of t - min, so values
    // below min stay below it.
    static int Repeat(int t, int min, int max);
    static float Repeat(float t, float min, float max);
    // 1 + 2 + ... + number.
    static int Summation(int number);
    // number! for number >= 2; below 2, number itself.
    static long long Factorial(int number);
    static glm::vec2 Abs(glm::vec2 vector);
    static glm::vec3 Abs(glm::vec3 vector);
    // Throws std::invalid_argument for an empty input. Median sorts a copy; MedianNonAlloc
    // sorts the given numbers in place.
    static float Median(std::span<const float> sourceNumbers);
    static float MedianNonAlloc(std::span<float> sourceNumbers);
    // The point at `time` (clamped to [0, 1]) on the curve; x and y only, z is 0.
    static glm::vec3 QuadraticBezier(glm::vec3 startPoint, glm::vec3 controlPoint,
                                     glm::vec3 endPoint, float time);
    static glm::vec2 RandomOnUnitCircle();
};

}  // namespace orbrace
