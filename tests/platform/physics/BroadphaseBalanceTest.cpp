#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"

namespace orbrace::test {
namespace {

// A perfectly balanced tree of n leaves has ceil(log2(n)) + 1 levels; Bullet's top-down
// build splits at the centre of the bounds rather than at the median, a few more. Left as
// Bullet inserts them, the line of 800 is 773 levels deep and the 200 added later leave 17.
int BalancedDepth(int leaves) {
    return static_cast<int>(std::ceil(std::log2(static_cast<double>(leaves)))) + 4;
}

// A track of statics laid in a line, as a race scene's segments are, and more statics added
// while the balls roll: once Bullet has put them among its resting objects, that tree is as
// shallow as a balanced one, so each moving ball's bounds update walks few levels.
TEST(BroadphaseBalance, TheTreeOfRestingCollidersIsBalancedOnceTheTrackSettles) {
    constexpr int SEGMENTS = 400;
    PhysicsScene p;
    p.world.SetBalancesRestingColliders(true);
    for (int i = 0; i < SEGMENTS; ++i) {
        const float z = 5.0f * static_cast<float>(i);
        p.Box("Segment", {0.0f, -0.25f, z}, {6.0f, 0.5f, 5.0f});
        p.Box("Volume", {0.0f, 1.25f, z}, {6.0f, 2.0f, 5.0f}, true);
    }
    p.Ball("Ball", {0.0f, 0.5f, 0.0f});
    p.Steps(4);
    EXPECT_LE(p.world.StaticTreeDepth(), BalancedDepth(2 * SEGMENTS));
    for (int i = 0; i < SEGMENTS / 2; ++i) {
        p.Box("Later", {10.0f, -0.25f, 5.0f * static_cast<float>(i)}, {6.0f, 0.5f, 5.0f});
    }
    p.Steps(4);
    EXPECT_LE(p.world.StaticTreeDepth(), BalancedDepth(2 * SEGMENTS + SEGMENTS / 2));
}

}  // namespace
}  // namespace orbrace::test
