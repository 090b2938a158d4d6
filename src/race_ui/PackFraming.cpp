#include "race_ui/PackFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace orbrace {

namespace {

// The picture's extent per unit of depth on each side of one camera axis (towards −, towards
// +), the margins taken off, and how far a sphere's centre must stay inside each edge plane:
// its radius measured across that plane, whose normal leans by atan(k).
struct Slope {
    float kLow;
    float kHigh;
    float insetLow;
    float insetHigh;
};

Slope SlopeOf(float tanHalf, float marginLow, float marginHigh, float radius) {
    const float low = tanHalf * (1.0f - marginLow);
    const float high = tanHalf * (1.0f - marginHigh);
    return {low, high, radius * std::sqrt(1.0f + low * low),
            radius * std::sqrt(1.0f + high * high)};
}

// Along one camera axis, points given as (across, depth): the least back-off u (the camera at
// depth −u) at which every point fits.
float LeastBackOff(std::span<const glm::vec2> points, const Slope& s) {
    float u = -std::numeric_limits<float>::infinity();
    for (const glm::vec2& a : points) {
        for (const glm::vec2& b : points) {
            // a at the + edge and b at the − edge at once: their spread must fit.
            u = std::max(u, (a.x - b.x + s.insetHigh + s.insetLow - s.kHigh * a.y - s.kLow * b.y) /
                                (s.kHigh + s.kLow));
        }
    }
    return u;
}

// Along one camera axis: the camera's place across it at back-off u, in the middle of the
// places from which every point fits.
float Across(std::span<const glm::vec2> points, const Slope& s, float u) {
    float low = -std::numeric_limits<float>::infinity();
    float high = std::numeric_limits<float>::infinity();
    for (const glm::vec2& p : points) {
        low = std::max(low, p.x - (s.kHigh * (p.y + u) - s.insetHigh));
        high = std::min(high, p.x + (s.kLow * (p.y + u) - s.insetLow));
    }
    return (low + high) / 2.0f;
}

}  // namespace

glm::vec3 PackFraming::CameraPosition(std::span<const glm::vec3> centres, float radius,
                                      const glm::quat& rotation, const Lens& lens, float minDepth) {
    if (centres.empty()) {
        return glm::vec3(0.0f);
    }
    const glm::quat toCamera = glm::inverse(rotation);
    std::vector<glm::vec2> horizontal;
    std::vector<glm::vec2> vertical;
    float nearest = std::numeric_limits<float>::infinity();
    for (const glm::vec3& c : centres) {
        const glm::vec3 local = toCamera * c;
        horizontal.emplace_back(local.x, local.z);
        vertical.emplace_back(local.y, local.z);
        nearest = std::min(nearest, local.z);
    }
    const float tanHalfY = std::tan(glm::radians(lens.fieldOfView) / 2.0f);
    const Slope sx = SlopeOf(tanHalfY * lens.aspect, lens.margin, lens.margin, radius);
    const Slope sy = SlopeOf(tanHalfY, lens.margin, lens.topMargin, radius);
    const float u =
        std::max({LeastBackOff(horizontal, sx), LeastBackOff(vertical, sy), minDepth - nearest});
    const glm::vec3 local(Across(horizontal, sx, u), Across(vertical, sy, u), -u);
    return rotation * local;
}

bool PackFraming::InPicture(const glm::vec3& centre, float radius, const glm::vec3& position,
                            const glm::quat& rotation, const Lens& lens) {
    const glm::vec3 local = glm::inverse(rotation) * (centre - position);
    const float tanHalfY = std::tan(glm::radians(lens.fieldOfView) / 2.0f);
    const Slope sx = SlopeOf(tanHalfY * lens.aspect, lens.margin, lens.margin, radius);
    const Slope sy = SlopeOf(tanHalfY, lens.margin, lens.topMargin, radius);
    const auto fits = [](float across, float depth, const Slope& s, float slack) {
        return across <= s.kHigh * depth - s.insetHigh + slack &&
               -across <= s.kLow * depth - s.insetLow + slack;
    };
    // A small tolerance: the framing puts the outermost spheres exactly on the edge.
    constexpr float SLACK = 1e-3f;
    return fits(local.x, local.z, sx, SLACK) && fits(local.y, local.z, sy, SLACK);
}

}  // namespace orbrace
