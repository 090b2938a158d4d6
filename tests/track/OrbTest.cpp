// The orb's own rules: the slowing by held cards every 25 physics steps, the speed cap of the
// menu's endless track, and the teleport back above the last segment.
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "input/CPUInputHandler.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "race/GameManager.h"
#include "race_types/CardType.h"
#include "support/TestEngine.h"
#include "track/AI.h"
#include "track/Orb.h"
#include "track/SafeTeleporter.h"
#include "track/Segment.h"

namespace orbrace {
namespace {

class OrbTest : public ::testing::Test {
protected:
    void TearDown() override { Time::SetTimeScale(1.0f); }

    // A race scene's manager, so that orbs made afterwards are in race mode. Its first frame
    // freezes time; the tests run the physics themselves.
    void MakeRaceManager() {
        manager = &scene->CreateObject("Manager").AddComponent<GameManager>();
        t.Frame();
        Time::SetTimeScale(1.0f);
    }

    // A weightless ball that keeps its speed, so that only the orb changes it.
    Orb& MakeOrb(const glm::vec3& position = glm::vec3(0.0f)) {
        GameObject& object = scene->CreateObject("Orb");
        object.GetTransform().SetPosition(position);
        object.AddComponent<SphereCollider>().SetRadius(0.5f);
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        Orb& orb = object.AddComponent<Orb>();
        if (manager != nullptr) {
            manager->TakeIntoRace(orb);
        }
        return orb;
    }

    // A computer racer holding `cards` cards that its computer player never plays: it stops
    // at the goal test, which it meets before its first play.
    Orb& MakeCpuOrbHolding(int cards) {
        Orb& orb = MakeOrb();
        orb.InitializeAsCPU(1, std::make_unique<CPUInputHandler>(), 1);
        orb.reachGoal = true;
        orb.ai->cardTypeDeck.assign(static_cast<size_t>(cards), CardType::Squirt);
        return orb;
    }

    // One frame of exactly one physics step.
    void Step() { t.Frame(Time::FIXED_DELTA_TIME); }

    test::TestEngine t;
    Scene* scene = &t.EmptyScene();
    GameManager* manager = nullptr;
};

struct SlowdownCase {
    int cards;
    float factor;  // 1 - 0.012 per card, worked out by hand
};

class OrbSlowdown : public OrbTest, public ::testing::WithParamInterface<SlowdownCase> {};

TEST_P(OrbSlowdown, VelocityIsScaledOnTheFirstStepAndEveryTwentyFifthAfter) {
    const SlowdownCase c = GetParam();
    MakeRaceManager();
    Orb& orb = MakeCpuOrbHolding(c.cards);
    EXPECT_NEAR(orb.HalfSecondAccelerationRatio(), c.factor, 1e-6);
    const glm::vec3 v0(0.0f, 0.0f, 5.0f);
    orb.rigidBody->SetVelocity(v0);

    for (int step = 0; step <= 75; ++step) {
        Step();
        // Applied on steps 0, 25, 50 and 75: after step k it has been applied k / 25 + 1 times.
        const float expected = v0.z * std::pow(c.factor, static_cast<float>(step / 25 + 1));
        ASSERT_NEAR(orb.rigidBody->Velocity().z, expected, 1e-4f) << "after step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Cards, OrbSlowdown,
                         ::testing::Values(SlowdownCase{0, 1.0f}, SlowdownCase{1, 0.988f},
                                           SlowdownCase{5, 0.94f}, SlowdownCase{10, 0.88f},
                                           SlowdownCase{83, 0.004f},
                                           // Not clamped: from 84 cards the orb turns round.
                                           SlowdownCase{84, -0.008f}, SlowdownCase{90, -0.08f}),
                         [](const auto& info) {
                             return "Cards" + std::to_string(info.param.cards);
                         });

TEST_F(OrbTest, StepsDoNotCountWhileTimeIsFrozen) {
    MakeRaceManager();
    Orb& orb = MakeCpuOrbHolding(5);
    orb.rigidBody->SetVelocity({0.0f, 0.0f, 10.0f});
    Step();  // step 0: x 0.94
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    Time::SetTimeScale(0.0f);
    t.Frames(120);
    Time::SetTimeScale(1.0f);
    EXPECT_NEAR(orb.rigidBody->Velocity().z, 9.4f, 1e-4f) << "nothing happens during a pause";
    for (int i = 0; i < 13; ++i) {
        Step();  // steps 11 to 23
    }
    EXPECT_NEAR(orb.rigidBody->Velocity().z, 9.4f, 1e-4f);
    Step();  // step 24
    Step();  // step 25
    EXPECT_NEAR(orb.rigidBody->Velocity().z, 9.4f * 0.94f, 1e-4f);
}

TEST_F(OrbTest, AnOrbWithoutInputHandlerJustRolls) {
    MakeRaceManager();
    Orb& orb = MakeOrb();
    EXPECT_FALSE(orb.menuMode);
    EXPECT_FALSE(orb.Initialized());
    orb.rigidBody->SetVelocity({0.0f, 0.0f, 7.0f});
    for (int i = 0; i < 30; ++i) {
        Step();
    }
    EXPECT_NEAR(orb.rigidBody->Velocity().z, 7.0f, 1e-4f);
}

TEST_F(OrbTest, MenuModeCapsTheSpeedKeepingTheDirection) {
    Orb& fast = MakeOrb({0.0f, 0.0f, 0.0f});
    Orb& exact = MakeOrb({5.0f, 0.0f, 0.0f});
    ASSERT_TRUE(fast.menuMode) << "no race manager in the scene";
    EXPECT_TRUE(fast.Initialized());
    // 12.5 along (0.6, 0, 0.8).
    fast.rigidBody->SetVelocity({7.5f, 0.0f, 10.0f});
    exact.rigidBody->SetVelocity({0.0f, 0.0f, 12.0f});
    Step();
    EXPECT_NEAR(fast.rigidBody->Velocity().x, 7.2f, 1e-4f);
    EXPECT_NEAR(fast.rigidBody->Velocity().z, 9.6f, 1e-4f);
    EXPECT_NEAR(exact.rigidBody->Velocity().z, 12.0f, 1e-4f) << "a speed of exactly 12 stays";
}

// A segment volume at the origin and a teleporter volume well below it.
class OrbTeleport : public OrbTest {
protected:
    void BuildTrack() {
        GameObject& segmentObject = scene->CreateObject("Segment");
        segmentObject.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        auto& volume = segmentObject.AddComponent<BoxCollider>();
        volume.SetTrigger(true);
        volume.SetSize({4.0f, 2.0f, 4.0f});
        segment = &segmentObject.AddComponent<Segment>();

        GameObject& teleporterObject = scene->CreateObject("Teleporter");
        teleporterObject.GetTransform().SetPosition({0.0f, -20.0f, 0.0f});
        auto& teleporterVolume = teleporterObject.AddComponent<BoxCollider>();
        teleporterVolume.SetTrigger(true);
        teleporterVolume.SetSize({10.0f, 2.0f, 10.0f});
        teleporterObject.AddComponent<SafeTeleporter>();
    }

    int TeleportEffects() const {
        int count = 0;
        for (const auto& root : scene->RootObjects()) {
            count += root->Name() == "Teleport Effect" && root->IsAlive() ? 1 : 0;
        }
        return count;
    }

    Segment* segment = nullptr;
};

TEST_F(OrbTeleport, AnOrbFallingIntoATeleporterComesBackAboveItsLastSegment) {
    MakeRaceManager();
    manager->teleportEffectTemplate = std::make_shared<ObjectTemplate>(
        "Teleport Effect", "test", nlohmann::json{{"name", "Teleport Effect"}});
    BuildTrack();
    Orb& orb = MakeOrb({0.0f, 0.5f, 0.0f});
    orb.InitializeAsCPU(1, std::make_unique<CPUInputHandler>(), 1);
    orb.reachGoal = true;
    Step();
    ASSERT_EQ(orb.currentSegment.Get(), segment);

    // Off the track and down into the teleporter, falling at 3 units a second.
    orb.rigidBody->MovePosition({0.0f, -10.0f, 0.0f});
    Step();
    EXPECT_EQ(orb.currentSegment.Get(), nullptr);
    EXPECT_EQ(orb.lastSegment.Get(), segment);
    orb.rigidBody->SetVelocity({0.0f, -3.0f, 0.0f});
    orb.rigidBody->MovePosition({0.0f, -20.0f, 0.0f});
    const float before = Time::time();
    Step();

    const glm::vec3 p = orb.GetTransform().Position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.6f, 0.1f) << "0.6 above the segment, at most one step of falling off";
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    EXPECT_LT(orb.rigidBody->Velocity().y, -2.5f) << "the velocity is kept";
    EXPECT_GT(orb.lastTeleportTime, before);
    EXPECT_EQ(TeleportEffects(), 2) << "one where it fell, one where it reappears";
    t.Frames(60 * 4 + 10);
    EXPECT_EQ(TeleportEffects(), 0) << "each effect lives 4 s";
}

TEST_F(OrbTeleport, InMenuModeATeleportShowsNoEffectAndWithoutSegmentTheOrbStays) {
    BuildTrack();
    Orb& orb = MakeOrb({3.0f, 9.0f, 3.0f});
    ASSERT_TRUE(orb.menuMode);
    orb.TeleportBackToLastSegment();
    EXPECT_EQ(orb.GetTransform().Position(), glm::vec3(3.0f, 9.0f, 3.0f));
    orb.lastSegment = Ref<Segment>(segment);
    orb.TeleportBackToLastSegment();
    EXPECT_NEAR(orb.GetTransform().Position().y, 0.6f, 1e-4f);
    EXPECT_EQ(TeleportEffects(), 0);
}

struct BrokenStateCase {
    const char* what;
    glm::vec3 position;  // where the test puts the orb; the track is at the origin
    glm::vec3 velocity;
};

class OrbNonFiniteGuard : public OrbTeleport,
                          public ::testing::WithParamInterface<BrokenStateCase> {};

TEST_P(OrbNonFiniteGuard, TheOrbIsPutBackAboveItsLastSegmentAtRestAndTheOthersRollOn) {
    const BrokenStateCase c = GetParam();
    MakeRaceManager();
    BuildTrack();
    Orb& orb = MakeOrb({0.0f, 0.5f, 0.0f});
    orb.m_name = "Fire Orb";
    orb.InitializeAsCPU(1, std::make_unique<CPUInputHandler>(), 1);
    orb.reachGoal = true;
    Orb& other = MakeOrb({20.0f, 0.0f, 0.0f});
    other.InitializeAsCPU(2, std::make_unique<CPUInputHandler>(), 1);
    other.reachGoal = true;
    Step();
    // Off the track, so that the teleport visibly moves it.
    orb.rigidBody->MovePosition({8.0f, 3.0f, 0.0f});
    Step();
    ASSERT_EQ(orb.lastSegment.Get(), segment);
    other.rigidBody->SetVelocity({0.0f, 0.0f, 1.0f});
    const glm::vec3 otherStart = other.GetTransform().Position();

    Log::Capture log;
    orb.rigidBody->MovePosition(c.position);
    orb.rigidBody->SetVelocity(c.velocity);
    Step();

    const glm::vec3 p = orb.GetTransform().Position();
    EXPECT_NEAR(p.x, 0.0f, 1e-4f) << c.what;
    EXPECT_NEAR(p.y, 0.6f, 1e-4f) << c.what;
    EXPECT_NEAR(p.z, 0.0f, 1e-4f) << c.what;
    EXPECT_EQ(orb.rigidBody->Velocity(), glm::vec3(0.0f)) << c.what;
    EXPECT_EQ(log.Count(Log::Level::Warning), 1) << log.Text();
    EXPECT_TRUE(log.Contains("Fire Orb")) << log.Text();

    // Still simulated: it moves again when pushed, and nothing more is reported.
    orb.rigidBody->SetVelocity({0.0f, 0.0f, 2.0f});
    Step();
    EXPECT_NEAR(orb.GetTransform().Position().z, 0.04f, 1e-4f) << c.what;
    EXPECT_EQ(log.Count(Log::Level::Warning), 1) << log.Text();
    // The other racer flew on at 1 unit a second for both steps.
    const glm::vec3 otherNow = other.GetTransform().Position();
    EXPECT_NEAR(otherNow.z - otherStart.z, 0.04f, 1e-4f);
    EXPECT_NEAR(otherNow.x, otherStart.x, 1e-5f);
    EXPECT_NEAR(otherNow.y, otherStart.y, 1e-5f);
}

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, OrbNonFiniteGuard,
    ::testing::Values(BrokenStateCase{"NaN velocity", {8.0f, 3.0f, 0.0f}, {NaN, 0.0f, 1.0f}},
                      BrokenStateCase{"infinite velocity", {8.0f, 3.0f, 0.0f}, {0.0f, -Inf, 0.0f}},
                      BrokenStateCase{"NaN position", {8.0f, NaN, 0.0f}, {0.0f, 0.0f, 0.0f}}));

}  // namespace
}  // namespace orbrace
