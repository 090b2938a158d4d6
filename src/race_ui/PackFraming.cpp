#include "race_ui/PackFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace orbrace {

namespace {

// The picture's half extent per unit of depth along one camera axis, the margin taken off.
struct Slope {
    float k;
    // How far the sphere's centre must stay inside the edge plane: its radius measured across
    // that plane, whose normal leans by atan(k).
    float inset;
};

Slope SlopeOf(float tanHalf, float margin, float radius) {
    const float k = tanHalf * (1.0f - margin);
    return {k, radius * std::sqrt(1.0f + k * k)};
}

// Along one camera axis: the least back-off u (camera depth coordinate −u) at which every
// point fits, and the sideways place of the camera at a given u. Points are (across, depth).
float LeastBackOff(std::span<const glm::vec2> points, const Slope& s) {
    float u = -std::numeric_limits<float>::infinity();
    for (const glm::vec2& a : points) {
        for (const glm::vec2& b : points) {
            // a at the far edge and b at the near edge at once: their spread must fit.
            u = std::max(u, (a.x - b.x + 2.0f * s.inset) / (2.0f * s.k) - (a.y + b.y) / 2.0f);
        }
    }
    return u;
}

float Across(std::span<const glm::vec2> points, const Slope& s, float u) {
    float low = -std::numeric_limits<float>::infinity();
    float high = std::numeric_limits<float>::infinity();
    for (const glm::vec2& p : points) {
        const float half = s.k * (p.y + u) - s.inset;
        low = std::max(low, p.x - half);
        high = std::min(high, p.x + half);
    }
    return (low + high) / 2.0f;
}

}  // namespace

glm::vec3 PackFraming::CameraPosition(std::span<const glm::vec3> centres, float radius,
                                      const glm::quat& rotation, const Lens& lens,
                                      float minDepth) {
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
    const Slope sx = SlopeOf(tanHalfY * lens.aspect, lens.margin, radius);
    const Slope sy = SlopeOf(tanHalfY, lens.margin, radius);
    const float u =
        std::max({LeastBackOff(horizontal, sx), LeastBackOff(vertical, sy), minDepth - nearest});
    const glm::vec3 local(Across(horizontal, sx, u), Across(vertical, sy, u), -u);
    return rotation * local;
}

bool PackFraming::InPicture(const glm::vec3& centre, float radius, const glm::vec3& position,
                            const glm::quat& rotation, const Lens& lens) {
    const glm::vec3 local = glm::inverse(rotation) * (centre - position);
    const float tanHalfY = std::tan(glm::radians(lens.fieldOfView) / 2.0f);
    const Slope sx = SlopeOf(tanHalfY * lens.aspect, lens.margin, radius);
    const Slope sy = SlopeOf(tanHalfY, lens.margin, radius);
    // A small tolerance: the framing puts the outermost spheres exactly on the edge.
    constexpr float SLACK = 1e-3f;
    return std::abs(local.x) <= sx.k * local.z - sx.inset + SLACK &&
           std::abs(local.y) <= sy.k * local.z - sy.inset + SLACK;
}

}  // namespace orbrace
