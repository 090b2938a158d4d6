#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/gl/GlBlobShadowPass.h"

namespace orbrace {
namespace {

using Ground = GlBlobShadowPass::Ground;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-3f) << what << ", axis " << i;
    }
}

// The disc lies where the sphere's shadow would fall on the plane it rests on: straight below
// under a sun overhead, a radius away under a sun at 45 degrees, no farther than 1.5 radii
// under a low sun, and on a slope below the sphere across the slope, not straight down.
TEST(GlBlobShadowPass, DiscLiesWhereTheShadowFallsOnTheGround) {
    const float down45 = std::sqrt(0.5f);
    const Ground level;
    // Down a slope of about 27 degrees along +z: the sphere touches it uphill of its centre.
    const Ground slope = GlBlobShadowPass::GroundOf({0, -1, 2}, level);
    const glm::vec3 normal = glm::normalize(glm::vec3(0, 2, 1));
    struct Case {
        const char* what;
        glm::vec3 light;
        Ground ground;
        glm::vec3 expected;
    };
    const glm::vec4 sphere(0, 2, 0, 1);
    const std::vector<Case> cases = {
        {"sun overhead", {0, -1, 0}, level, {0, 1, 0}},
        {"sun at 45 degrees", {down45, -down45, 0}, level, {1, 1, 0}},
        {"low sun", glm::normalize(glm::vec3(1, -0.1f, 0)), level, {1.5f, 1, 0}},
        {"slope, light along its normal", -normal, slope, glm::vec3(0, 2, 0) - normal},
    };
    for (const Case& c : cases) {
        ExpectNear(GlBlobShadowPass::DiscCenter(sphere, c.light, c.ground), c.expected, c.what);
    }
}

// The ground follows the motion down a gentle slope and stays level across it; standing
// still, falling or climbing steeply keeps the ground it had.
TEST(GlBlobShadowPass, GroundFollowsGentleMotionOnly) {
    const Ground level;
    const Ground slope = GlBlobShadowPass::GroundOf({0, -0.5f, 1}, level);
    ExpectNear(slope.along, glm::normalize(glm::vec3(0, -0.5f, 1)), "along");
    EXPECT_NEAR(slope.across.y, 0.0f, 1e-6f);
    EXPECT_GT(slope.normal.y, 0.8f);
    EXPECT_NEAR(glm::dot(slope.normal, slope.along), 0.0f, 1e-6f);
    for (const glm::vec3 motion : {glm::vec3(0), glm::vec3(0, -1, 0.2f), glm::vec3(0, 1, 0.5f)}) {
        const Ground kept = GlBlobShadowPass::GroundOf(motion, slope);
        ExpectNear(kept.normal, slope.normal, "kept");
    }
}

}  // namespace
}  // namespace orbrace
