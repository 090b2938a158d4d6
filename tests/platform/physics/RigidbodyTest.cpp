#include <cstring>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTestScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace orbrace::test {
namespace {

constexpr float DT = Time::FIXED_DELTA_TIME;
constexpr float G = 9.81f;

TEST(Rigidbody, DroppedSphereComesToRestOnBox) {
    PhysicsScene p;
    p.Box("Floor", {0.0f, -0.5f, 0.0f}, {4.0f, 1.0f, 4.0f});  // top face at y = 0
    GameObject& ball = p.Ball("Ball", {0.0f, 3.0f, 0.0f}, 0.5f);
    p.Steps(150);  // 3 s: ~0.7 s of fall, the rest to settle
    // At rest the solver holds the ball slightly inside the floor: gravity adds g·dt² of
    // depth per step and the position correction removes a share of it (Bullet's ERP 0.2),
    // so the steady depth is at most g·dt²/0.2 ≈ 0.02.
    const float tolerance = G * DT * DT / 0.2f;
    const glm::vec3 position = ball.GetTransform().Position();
    EXPECT_NEAR(position.y, 0.5f, tolerance);
    EXPECT_NEAR(position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(position.z, 0.0f, 1e-3f);
    EXPECT_LT(glm::length(PhysicsScene::Body(ball).Velocity()), 0.05f);
}

// A ball flying at a 0.2-unit wall must stop or bounce on the near side, however far it
// would travel in one step.
class FastSphere : public ::testing::TestWithParam<float> {};

TEST_P(FastSphere, DoesNotPassThroughThinBox) {
    const float speed = GetParam();
    PhysicsScene p;
    p.Box("Wall", {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 0.2f});
    GameObject& ball = p.Ball("Ball", {0.0f, 0.0f, -3.0f}, 0.25f);
    Rigidbody& body = PhysicsScene::Body(ball);
    body.SetUseGravity(false);
    body.SetVelocity({0.0f, 0.0f, speed});
    for (int i = 0; i < 30; ++i) {
        p.Steps(1);
        // Never beyond the wall's near face (-0.1) by more than a sliver of the radius.
        ASSERT_LT(ball.GetTransform().Position().z, -0.1f) << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, FastSphere, ::testing::Values(50.0f, 120.0f));

TEST(Rigidbody, ExplosionFallsOffLinearlyAndStopsAtRadius) {
    // Strength 700 * (1 - d / 7) newtons for one step on a 2 kg body:
    // d = 2: 500 N -> 500 / 2 * 0.02 = 5.0 u/s; d = 5: 200 N -> 2.0 u/s; d = 8: outside.
    struct Case {
        glm::vec3 position;
        glm::vec3 expectedVelocity;
    };
    const Case cases[] = {
        {{2.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, -2.0f}},
        {{0.0f, 8.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    PhysicsScene p;
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) {
        Rigidbody& body = PhysicsScene::Body(p.Ball("Orb", c.position, 0.5f, 2.0f));
        body.SetUseGravity(false);
        bodies.push_back(&body);
    }
    for (Rigidbody* body : bodies) {
        body->AddExplosionForce(700.0f, glm::vec3(0.0f), 7.0f);
    }
    p.Steps(1);
    for (size_t i = 0; i < bodies.size(); ++i) {
        const glm::vec3 v = bodies[i]->Velocity();
        EXPECT_NEAR(v.x, cases[i].expectedVelocity.x, 1e-4f) << i;
        EXPECT_NEAR(v.y, cases[i].expectedVelocity.y, 1e-4f) << i;
        EXPECT_NEAR(v.z, cases[i].expectedVelocity.z, 1e-4f) << i;
    }
    // The push lasts one step.
    p.Steps(1);
    EXPECT_NEAR(bodies[0]->Velocity().x, 5.0f, 1e-4f);
}

TEST(Rigidbody, AccelerationIgnoresMassAndForceDoesNot) {
    // 10 units for one step of 0.02 s: an acceleration gives 0.2 u/s to any mass, a force
    // of 10 N gives 0.2 / m.
    struct Case {
        ForceMode mode;
        float mass;
        float expectedSpeed;
    };
    const Case cases[] = {
        {ForceMode::Acceleration, 1.0f, 0.2f}, {ForceMode::Acceleration, 4.0f, 0.2f},
        {ForceMode::Force, 1.0f, 0.2f},        {ForceMode::Force, 4.0f, 0.05f},
        {ForceMode::Impulse, 4.0f, 2.5f},      {ForceMode::VelocityChange, 4.0f, 10.0f},
    };
    for (const Case& c : cases) {
        PhysicsScene p;
        Rigidbody& body = PhysicsScene::Body(p.Ball("Ball", glm::vec3(0.0f), 0.5f, c.mass));
        body.SetUseGravity(false);
        body.AddForce({10.0f, 0.0f, 0.0f}, c.mode);
        p.Steps(1);
        EXPECT_NEAR(body.Velocity().x, c.expectedSpeed, 1e-5f)
            << EnumName(c.mode) << " mass " << c.mass;
    }
}

TEST(Rigidbody, VelocitySetIsReadBackAndIntegrated) {
    PhysicsScene p;
    GameObject& ball = p.Ball("Ball", {0.0f, 10.0f, 0.0f});
    Rigidbody& body = PhysicsScene::Body(ball);
    body.SetVelocity({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(body.Velocity(), glm::vec3(1.0f, 2.0f, 3.0f));
    p.Steps(1);
    // One step of gravity: -9.81 * 0.02 on y; the position moves by the new velocity * dt.
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(body.Velocity().y, 2.0f - G * DT, 1e-5f);
    EXPECT_NEAR(body.Velocity().z, 3.0f, 1e-5f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 10.0f + (2.0f - G * DT) * DT, 1e-4f);
}

TEST(Rigidbody, BodyWithoutCollidersStillFalls) {
    PhysicsScene p;
    GameObject& crate = p.scene.CreateObject("Crate");
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    p.Steps(2);
    EXPECT_NEAR(body.Velocity().y, -2.0f * G * DT, 1e-5f);
    // A collider added later joins the body instead of standing as a static one.
    auto& collider = crate.AddComponent<SphereCollider>();
    p.Steps(1);
    EXPECT_EQ(collider.AttachedRigidbody(), &body);
    EXPECT_NEAR(body.Velocity().y, -3.0f * G * DT, 1e-5f);
}

TEST(Rigidbody, TeleportKeepsVelocity) {
    PhysicsScene p;
    GameObject& ball = p.Ball("Ball", glm::vec3(0.0f));
    Rigidbody& body = PhysicsScene::Body(ball);
    body.SetUseGravity(false);
    body.SetVelocity({0.0f, 0.0f, 4.0f});
    p.Steps(5);
    body.MovePosition({10.0f, 0.6f, 0.0f});
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f, 0.0f, 4.0f));
    p.Steps(1);
    const glm::vec3 position = ball.GetTransform().Position();
    EXPECT_NEAR(position.x, 10.0f, 1e-5f);
    EXPECT_NEAR(position.y, 0.6f, 1e-5f);
    EXPECT_NEAR(position.z, 4.0f * DT, 1e-5f);
    EXPECT_NEAR(body.Velocity().z, 4.0f, 1e-5f);
}

TEST(Rigidbody, DragShrinksVelocityByItsStepFactor) {
    PhysicsScene p;
    Rigidbody& body = PhysicsScene::Body(p.Ball("Ball", glm::vec3(0.0f)));
    body.SetUseGravity(false);
    body.SetDrag(2.0f);
    body.SetVelocity({5.0f, 0.0f, 0.0f});
    p.Steps(1);
    EXPECT_NEAR(body.Velocity().x, 5.0f / (1.0f + 2.0f * DT), 1e-4f);
}

// The same scene stepped twice from scratch gives the same bits.
std::vector<glm::vec3> RunPileUp() {
    PhysicsScene p;
    GameObject& ramp = p.Box("Ramp", {0.0f, -1.0f, 0.0f}, {6.0f, 0.5f, 30.0f});
    ramp.GetTransform().SetEulerAngles({-12.0f, 0.0f, 0.0f});
    p.Box("Wall", {0.0f, 0.0f, 8.0f}, {6.0f, 3.0f, 0.2f});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i) {
        const float f = static_cast<float>(i);
        GameObject& ball = p.Ball("Ball", {0.7f * f - 1.7f, 1.0f + 0.9f * f, -0.5f * f}, 0.4f);
        PhysicsScene::Body(ball).SetVelocity({0.3f * f, 0.0f, 2.0f + f});
        bodies.push_back(&PhysicsScene::Body(ball));
    }
    std::vector<glm::vec3> positions;
    for (int frame = 0; frame < 300; ++frame) {
        p.Steps(1);
        for (Rigidbody* b : bodies) {
            positions.push_back(b->Position());
        }
    }
    return positions;
}

TEST(Rigidbody, SameInputsGiveBitIdenticalRuns) {
    const std::vector<glm::vec3> first = RunPileUp();
    const std::vector<glm::vec3> second = RunPileUp();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(glm::vec3)), 0);
    // The balls did interact: they are no longer where they started.
    EXPECT_NE(first.front(), first.back());
}

TEST(Rigidbody, MovedColliderFollowsItsTransform) {
    // A kinematic box and a static box, each moved through its Transform like a tweened
    // platform: queries find them at the new place only.
    for (const bool kinematic : {true, false}) {
        PhysicsScene p;
        GameObject& platform = p.Box("Platform", glm::vec3(0.0f), glm::vec3(1.0f));
        if (kinematic) {
            platform.AddComponent<Rigidbody>().SetKinematic(true);
        }
        p.Steps(1);
        platform.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        p.Steps(1);
        EXPECT_TRUE(p.world.OverlapSphere(glm::vec3(0.0f), 0.1f).empty()) << kinematic;
        const auto found = p.world.OverlapSphere({10.0f, 0.0f, 0.0f}, 0.1f);
        ASSERT_EQ(found.size(), 1u) << kinematic;
        EXPECT_EQ(&found[0]->GetGameObject(), &platform);
    }
}

TEST(Rigidbody, ColliderReparentedOntoBodyBecomesPartOfIt) {
    PhysicsScene p;
    p.Box("Floor", {0.0f, -0.5f, 0.0f}, {4.0f, 1.0f, 4.0f});  // top face at y = 0
    GameObject& ball = p.Ball("Ball", {0.0f, 3.0f, 0.0f});
    GameObject& leg = p.Box("Leg", {0.0f, 1.5f, 0.0f}, glm::vec3(1.0f));
    p.Steps(1);
    leg.GetTransform().SetParent(&ball.GetTransform(), true);
    p.Steps(150);
    // The leg hangs 1.5 below the ball's centre, so the pair rests on its bottom face:
    // ball centre at 1.5 + 0.5.
    EXPECT_NEAR(ball.GetTransform().Position().y, 2.0f, 0.05f);
    EXPECT_EQ(leg.GetComponent<BoxCollider>()->AttachedRigidbody(), &PhysicsScene::Body(ball));
}

TEST(Rigidbody, ColliderReparentedOffBodyStaysWhereItWasLeft) {
    PhysicsScene p;
    GameObject& ball = p.Ball("Ball", {0.0f, 10.0f, 0.0f});
    GameObject& hat = p.scene.CreateObject("Hat", &ball.GetTransform());
    hat.GetTransform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    hat.AddComponent<BoxCollider>();  // 1 x 1 x 1
    p.Steps(1);
    hat.GetTransform().SetParent(nullptr, true);
    const glm::vec3 left = hat.GetTransform().Position();
    p.Steps(60);  // the ball falls some 18 units meanwhile
    const auto hit = p.world.Raycast(left + glm::vec3(0.0f, 5.0f, 0.0f), {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetGameObject(), &hat);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_EQ(hat.GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
}

TEST(Rigidbody, KinematicPlatformCarriesBallUp) {
    PhysicsScene p;
    GameObject& platform = p.Box("Platform", glm::vec3(0.0f), {4.0f, 0.2f, 4.0f});
    platform.AddComponent<Rigidbody>().SetKinematic(true);
    GameObject& ball = p.Ball("Ball", {0.0f, 0.6f, 0.0f});
    p.Steps(50);
    const float restingY = ball.GetTransform().Position().y;
    // Lift the platform 1 unit over 50 steps.
    for (int i = 1; i <= 50; ++i) {
        platform.GetTransform().SetPosition({0.0f, 0.02f * static_cast<float>(i), 0.0f});
        p.Steps(1);
    }
    EXPECT_NEAR(ball.GetTransform().Position().y, restingY + 1.0f, 0.05f);
}

}  // namespace
}  // namespace orbrace::test
