// Fast single-sphere bodies are swept between steps: whatever their speed and angle, they never
// come out on the far side of a thin wall or of the race track's floor.
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "PhysicsTestScene.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace orbrace::test {
namespace {

constexpr float RADIUS = 0.5f;
constexpr float STEP = Time::FIXED_DELTA_TIME;

struct SweepCase {
    float radiiPerStep;  // distance travelled in one step, in ball radii
    float angle;         // degrees between the path and the wall's normal
    float thickness;     // of the wall, world units
};

std::string Name(const ::testing::TestParamInfo<SweepCase>& info) {
    const SweepCase& c = info.param;
    return std::to_string(static_cast<int>(c.radiiPerStep)) + "RadiiPerStep_" +
           std::to_string(static_cast<int>(c.angle)) + "Degrees_" +
           std::to_string(static_cast<int>(c.thickness * 100.0f)) + "cmWall";
}

class SweptSphere : public ::testing::TestWithParam<SweepCase> {};

// A wall in the plane x = 0; the ball starts a little more than one step's travel before it
// (at least one radius clear) and flies at it without gravity for enough steps to have
// crossed it three times over. Its centre must never reach the wall's middle.
TEST_P(SweptSphere, NeverPassesThroughAThinWall) {
    const SweepCase c = GetParam();
    PhysicsScene s;
    s.Box("Wall", glm::vec3(0.0f), {c.thickness, 1000.0f, 1000.0f});
    const float stepTravel = c.radiiPerStep * RADIUS;
    const float a = glm::radians(c.angle);
    const glm::vec3 direction(std::cos(a), 0.0f, std::sin(a));
    const float gap = RADIUS + c.thickness / 2.0f + 0.37f * stepTravel + 0.1f;
    GameObject& ball = s.Ball("Ball", {-gap, 0.0f, 0.0f}, RADIUS);
    Rigidbody& body = PhysicsScene::Body(ball);
    body.SetUseGravity(false);
    body.SetVelocity(direction * (stepTravel / STEP));

    const int steps =
        static_cast<int>(std::ceil(3.0f * (gap + c.thickness) / (stepTravel * direction.x))) + 2;
    for (int i = 0; i < steps; ++i) {
        s.Steps(1);
        ASSERT_LT(ball.GetTransform().Position().x, 0.0f)
            << "through the wall after step " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SweptSphere,
    ::testing::Values(SweepCase{1, 0, 0.05f}, SweepCase{2, 0, 0.05f}, SweepCase{5, 0, 0.05f},
                      SweepCase{10, 0, 0.05f}, SweepCase{25, 0, 0.05f}, SweepCase{50, 0, 0.05f},
                      SweepCase{5, 30, 0.05f}, SweepCase{25, 30, 0.05f}, SweepCase{50, 30, 0.05f},
                      SweepCase{10, 60, 0.05f}, SweepCase{50, 60, 0.05f}, SweepCase{50, 75, 0.3f},
                      SweepCase{3, 0, 0.3f}, SweepCase{20, 45, 0.3f}, SweepCase{50, 0, 0.3f}),
    Name);

struct FloorCase {
    float radiiPerStep;
    float angle;  // degrees from straight down, leaning along the track
};

class SweptSphereOnTheTrack : public ::testing::TestWithParam<FloorCase> {};

// The first segment's floor of the race scene: a 9 x 13 slab, 0.5 thick, tilted 5 degrees. A
// ball shot at its middle from above, under gravity, may bounce or roll off an end but never
// crosses the floor's top inside its outline.
TEST_P(SweptSphereOnTheTrack, NeverFallsThroughTheFloor) {
    const FloorCase c = GetParam();
    TestEngine t;
    Scene& scene = t.LoadScene("Game");
    PhysicsWorld& world = *t.engine.GetSystem<PhysicsWorld>();
    GameObject* floor = scene.Find("Stage/Track/Segment 01/Floor");
    ASSERT_NE(floor, nullptr);
    const Transform& floorTransform = floor->GetTransform();
    const glm::quat rotation = floorTransform.Rotation();
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 along = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 across = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 top = floorTransform.Position() + up * 0.25f;
    const auto above = [&](const glm::vec3& p) { return glm::dot(p - top, up); };
    const auto onTheFloor = [&](const glm::vec3& p) {
        return std::abs(glm::dot(p - top, along)) < 6.5f &&
               std::abs(glm::dot(p - top, across)) < 4.5f;
    };

    const float stepTravel = c.radiiPerStep * RADIUS;
    const float a = glm::radians(c.angle);
    const glm::vec3 direction = -up * std::cos(a) + along * std::sin(a);
    const float height = RADIUS + 0.37f * stepTravel + 0.1f;
    GameObject& ball = scene.CreateObject("Ball");
    ball.GetTransform().SetPosition(top + up * height - along * (height * std::tan(a)));
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>().SetRadius(RADIUS);
    body.SetVelocity(direction * (stepTravel / STEP));

    glm::vec3 before = ball.GetTransform().Position();
    for (int i = 0; i < 20; ++i) {
        world.FixedStep(STEP);
        const glm::vec3 after = ball.GetTransform().Position();
        if (above(before) > 0.0f && above(after) <= 0.0f) {
            const float f = above(before) / (above(before) - above(after));
            ASSERT_FALSE(onTheFloor(before + (after - before) * f))
                << "through the floor at step " << i + 1;
        }
        before = after;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SweptSphereOnTheTrack,
                         ::testing::Values(FloorCase{1, 0}, FloorCase{5, 0}, FloorCase{20, 0},
                                           FloorCase{50, 0}, FloorCase{10, 40}, FloorCase{50, 40},
                                           FloorCase{50, 70}));

}  // namespace
}  // namespace orbrace::test
