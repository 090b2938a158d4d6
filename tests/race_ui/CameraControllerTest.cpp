#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "platform/core/Time.h"
#include "race_ui/CameraController.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

using OrbSample = CameraController::OrbSample;

class CameraControllerTest : public ::testing::Test {
protected:
    // A camera whose follow curve gives 10 units back at distance 0 and 25 from distance 40 on.
    CameraController& MakeCamera() {
        GameObject& object = t.EmptyScene().CreateObject("Camera");
        // The object stays inactive until the fields are set, so activation sees the finished
        // curve. That is when distanceLimit changes from 999 to 40, before a frame has run.
        object.SetActive(false);
        CameraController& camera = object.AddComponent<CameraController>();
        camera.zPerDistanceBetweenOrbs = AnimationCurve::Linear(0.0f, 10.0f, 40.0f, 25.0f);
        camera.distanceLimit = 999.0f;  // replaced by the curve's last key
        camera.pivotBonusPos = {0.0f, 2.0f, -3.0f};
        object.SetActive(true);
        return camera;
    }
    void TearDown() override { Time::SetTimeScale(1.0f); }

    test::TestEngine t;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what,
                float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(CameraControllerMath, MidPointIsTheCentreOfTheGroundRectangleNotTheMean) {
    const std::vector<OrbSample> orbs{
        {{0.0f, 0.0f, 0.0f}, true}, {{10.0f, 5.0f, 0.0f}, true}, {{2.0f, 0.0f, 6.0f}, true}};
    // Centre of the extents: x spans 0 to 10 and z spans 0 to 6, giving 5 and 3. The mean would be
    // x 4, z 2. The orb at height 5 does not lift the point, although height does count in the
    // distance checked next.
    ExpectNear(CameraController::GetOrbMidPoint(orbs), {5.0f, 0.0f, 3.0f}, "mid point");
    // The farthest pair is the second and third orb, not one with the first.
    EXPECT_NEAR(CameraController::GetMaxDistanceBetweenOrbs(orbs), std::sqrt(64.0f + 25.0f + 36.0f),
                1e-4f);
    // A single orb has no pair to measure, so the spread is 0.
    EXPECT_EQ(CameraController::GetMaxDistanceBetweenOrbs(std::vector<OrbSample>(1)), 0.0f);
}

TEST(CameraControllerMath, FollowCoversItsShareOfTheWayAndLandsOnLongFrames) {
    const glm::vec3 from{0.0f, 0.0f, 0.0f};
    const glm::vec3 to{100.0f, 50.0f, -100.0f};
    // The share covered is 1.2 times the frame time: 1.2 / 60 = 0.02. It reaches the whole way at
    // 1 / 1.2 s, and a 2 s frame, which would give 2.4, is held at 1 so the camera does not
    // overshoot.
    ExpectNear(CameraController::FollowStep(from, to, 1.0f / 60.0f), to * 0.02f, "2 % at 60 fps");
    ExpectNear(CameraController::FollowStep(from, to, 1.0f / 1.2f), to, "one step at 1/1.2 s");
    ExpectNear(CameraController::FollowStep(from, to, 2.0f), to, "never past the target");
}

struct PivotCase {
    const char* name;
    std::vector<OrbSample> orbs;
    glm::vec3 pivot;
    float back;  // the curve's value at the largest distance
};

class CameraPivotTest : public CameraControllerTest,
                        public ::testing::WithParamInterface<PivotCase> {};

// The curve's last key is at 40; the bonus is (0, 2, -3); the camera looks along +z.
TEST_P(CameraPivotTest, FollowsThePackUntilItSpreadsPastTheCurvesLastKey) {
    const PivotCase& c = GetParam();
    CameraController& camera = MakeCamera();
    EXPECT_EQ(camera.distanceLimit, 40.0f);
    ExpectNear(camera.PivotPos(c.orbs), c.pivot, "pivot");
    // The distance is taken off z because the camera looks along +z, so "back" means towards -z.
    ExpectNear(camera.TargetPos(c.orbs), c.pivot - glm::vec3(0.0f, 0.0f, c.back), "target");
}

// A spread of exactly 40 still counts as together, so the pivot is the midpoint plus the bonus.
// CloseTogether measures sqrt(20² + 4²) = 20.4, and the curve gives 10 + 15 * 20.4 / 40, about
// 17.6. PastTheLimit measures about 41.05, so the pivot drops the bonus and becomes the mean of
// the two humans, (4, 2) and (8, 6) on the ground, at height 0. With no humans to average,
// ComputersOnly keeps the midpoint and bonus even at 100.
INSTANTIATE_TEST_SUITE_P(
    Spreads, CameraPivotTest,
    ::testing::Values(
        PivotCase{"AtTheLimit", {{{0, 0, 0}, false}, {{40, 0, 0}, true}}, {20, 2, -3}, 25.0f},
        PivotCase{"CloseTogether",
                  {{{0, 4, 0}, false}, {{20, 0, 0}, true}},
                  {10, 2, -3},
                  10.0f + 15.0f * std::sqrt(416.0f) / 40.0f},
        PivotCase{"PastTheLimit",
                  {{{0, 1, 0}, true}, {{41, 3, 0}, true}, {{4, 7, 2}, false}, {{8, 9, 6}, false}},
                  {6, 0, 4},
                  25.0f},
        PivotCase{"ComputersOnly", {{{0, 0, 0}, true}, {{100, 0, 0}, true}}, {50, 2, -3}, 25.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraControllerTest, FollowingTheOrbsHeightKeepsTheSameRulesAboveTheGround) {
    CameraController& camera = MakeCamera();
    camera.followOrbHeight = true;
    const std::vector<OrbSample> pack{{{0, 60, 0}, false}, {{20, 50, 0}, true}};
    // Heights 50 and 60 have their middle at 55, and the bonus of 2 makes 57.
    ExpectNear(camera.PivotPos(pack), {10, 57, -3}, "mid height plus the bonus");
    const std::vector<OrbSample> spread{
        {{0, 60, 0}, true}, {{50, 40, 0}, true}, {{4, 30, 2}, false}, {{8, 20, 6}, false}};
    ExpectNear(camera.PivotPos(spread), {6, 25, 4}, "the humans' mean, without the bonus");
}

// The bearing of the camera seen from the centre it circles, in degrees from +z towards +x.
float Bearing(const glm::vec3& position) {
    // x comes first so that 0 degrees lies on +z. The result jumps between 180 and -180, which
    // callers have to allow for.
    return glm::degrees(std::atan2(position.x, position.z));
}

TEST_F(CameraControllerTest, OpeningSpinTurnsTwiceWhileSinkingAndEndsLookingAtTheCentre) {
    CameraController& camera = MakeCamera();
    camera.initialAnimationDuration = 1.0f;
    camera.initialAnimationYBonus = 8.0f;
    camera.initialAnimationSpinCount = 2.0f;
    camera.characterSelectionAngle = 30.0f;
    camera.characterSelectionBonusPos = {0.0f, 5.0f, -10.0f};
    Time::SetTimeScale(0.0f);  // the race is frozen during the opening
    Transform& transform = camera.GetTransform();

    camera.PlayInitialAnimation();
    const glm::vec3 start = transform.Position();
    // The resting height of 5 plus the extra 8 that the camera sinks through.
    EXPECT_NEAR(start.y, 13.0f, 1e-3f);
    // (0, 0, -10) turned by 30 degrees (750 is the same bearing).
    EXPECT_NEAR(start.x, -5.0f, 1e-3f);
    EXPECT_NEAR(start.z, -10.0f * std::cos(glm::radians(30.0f)), 1e-3f);

    float turned = 0.0f;
    float previous = Bearing(start);
    // 58 frames of 1/60 s are 0.967 s, just short of the end of both movements. The four frames
    // after the loop bring the time to 1.033 s, past both.
    for (int frame = 0; frame < 58; ++frame) {
        t.Frame();
        const float bearing = Bearing(transform.Position());
        // The remainder folds the difference into -180 to 180, so a step from 179 to -179 counts
        // as 2 degrees and not -358. This holds while a step turns less than half a circle; two
        // turns in 0.98 s average about 12 degrees per frame.
        turned += std::remainder(bearing - previous, 360.0f);
        previous = bearing;
    }
    EXPECT_GT(transform.Position().y, 5.0f) << "still sinking";
    t.Frames(4);  // the spin ends after 0.98 s, the sinking after 1 s
    turned += std::remainder(Bearing(transform.Position()) - previous, 360.0f);
    // Two full turns either way pass, since the sign of the direction is dropped.
    EXPECT_NEAR(std::abs(turned), 720.0f, 0.5f);

    const glm::vec3 end = transform.Position();
    EXPECT_NEAR(end.y, 5.0f, 1e-3f) << "sunk by the whole height";
    EXPECT_NEAR(end.x, start.x, 1e-3f);
    EXPECT_NEAR(end.z, start.z, 1e-3f);
    // Turned last at the end of the spin, 0.02 s before the sinking ended.
    ExpectNear(transform.Forward(), glm::normalize(-end), "looks at the centre", 3e-3f);
}

// The framing takes the orb furthest along the camera's ground heading (+z here) as the
// leader and leaves out the orbs more than framingRadius from it, whoever drives them.
TEST_F(CameraControllerTest, TheFramingFollowsTheOrbsNearTheLeaderOnly) {
    CameraController& camera = MakeCamera();
    camera.framingRadius = 30.0f;
    using Orbs = std::vector<CameraController::OrbSample>;
    struct Case {
        const char* name;
        Orbs orbs;
        std::vector<float> framedZ;
    };
    const std::vector<Case> cases = {
        {"all near", {{{0, 0, 5}}, {{1, 0, 20}}, {{-1, 0, 12}}}, {5, 20, 12}},
        {"one far behind", {{{0, 0, 5}}, {{1, 0, 40}}, {{-1, 0, 20}, false}}, {40, 20}},
        {"a human far behind too", {{{0, 0, 0}, false}, {{0, 0, 60}}}, {60}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> framedZ;
        for (const CameraController::OrbSample& orb : camera.FramedOrbs(c.orbs)) {
            framedZ.push_back(orb.position.z);
        }
        EXPECT_EQ(framedZ, c.framedZ);
    }
}

}  // namespace
}  // namespace orbrace
