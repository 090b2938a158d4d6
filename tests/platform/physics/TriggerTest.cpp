#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsTestScene.h"

namespace orbrace::test {
namespace {

using Log = std::vector<std::string>;

// A ball gliding along +z at 5 u/s without gravity, through volumes laid along z.
struct GlideScene : PhysicsScene {
    GameObject& ball;
    explicit GlideScene(float startZ = -2.0f) : ball(Ball("Ball", {0.0f, 0.0f, startZ}, 0.25f)) {
        Body(ball).SetUseGravity(false);
        Body(ball).SetVelocity({0.0f, 0.0f, 5.0f});
    }
};

TEST(Trigger, RollingSphereEntersAndExitsOnce) {
    PhysicsScene p;
    p.Box("Floor", {0.0f, -0.5f, 10.0f}, {4.0f, 1.0f, 30.0f});
    GameObject& volume = p.Box("Volume", {0.0f, 1.0f, 5.0f}, {3.0f, 2.0f, 1.0f}, true);
    GameObject& ball = p.Ball("Ball", {0.0f, 0.5f, 0.0f});
    p.Probe(volume);
    p.Probe(ball);
    PhysicsScene::Body(ball).SetVelocity({0.0f, 0.0f, 6.0f});
    p.Steps(150);  // 3 s: about 18 units of rolling, well past the volume
    ASSERT_GT(ball.GetTransform().Position().z, 7.0f);
    // Each side is told about the other; the floor is no trigger and reports nothing.
    EXPECT_EQ(p.log, (Log{"Volume enter Ball", "Ball enter Volume", "Volume exit Ball",
                          "Ball exit Volume"}));
}

// A collider whose shape changes while the world runs is rebuilt before the next step: a
// volume grown onto a resting ball, and a resting ball grown into a volume (its body is
// rebuilt around it).
TEST(Trigger, CollidersReshapedWhileTheWorldRunsAreRebuiltForTheNextStep) {
    struct Change {
        const char* what;
        void (*apply)(GameObject& ball, GameObject& volume);
    };
    const Change changes[] = {
        {"volume grown",
         [](GameObject&, GameObject& v) {
             v.GetComponent<BoxCollider>()->SetSize(glm::vec3(4.0f));
         }},
        {"ball grown",
         [](GameObject& b, GameObject&) { b.GetComponent<SphereCollider>()->SetRadius(2.0f); }},
    };
    for (const Change& change : changes) {
        PhysicsScene p;
        GameObject& ball = p.Ball("Ball", {0.0f, 0.0f, 0.0f}, 0.25f);
        PhysicsScene::Body(ball).SetUseGravity(false);
        GameObject& volume = p.Box("Volume", {0.0f, 0.0f, 1.5f}, glm::vec3(1.0f), true);
        p.Probe(volume);
        p.Steps(3);
        EXPECT_EQ(p.log, Log{}) << change.what;
        change.apply(ball, volume);
        p.Steps(1);
        EXPECT_EQ(p.log, Log{"Volume enter Ball"}) << change.what;
    }
}

TEST(Trigger, OverlappingVolumesReportEnterBEnterAExitOrder) {
    GlideScene p;
    p.Probe(p.Box("A", {0.0f, 0.0f, 2.0f}, {2.0f, 2.0f, 4.0f}, true));  // z 0..4
    p.Probe(p.Box("B", {0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 4.0f}, true));  // z 3..7
    p.Steps(100);                                                       // z from -2 to 8
    EXPECT_EQ(p.log, (Log{"A enter Ball", "B enter Ball", "A exit Ball", "B exit Ball"}));
}

TEST(Trigger, VolumesEnteredInOneStepReportInCreationOrder) {
    // Created Z, Y, X: the order is creation, not names or positions.
    GlideScene p;
    p.Probe(p.Box("Z", {0.0f, 0.0f, 2.0f}, {2.0f, 2.0f, 2.0f}, true));
    p.Probe(p.Box("Y", {0.0f, 0.0f, 2.0f}, {2.0f, 2.0f, 2.0f}, true));
    p.Probe(p.Box("X", {0.0f, 0.0f, 2.0f}, {2.0f, 2.0f, 2.0f}, true));
    PhysicsScene::Body(p.ball).MovePosition({0.0f, 0.0f, 2.0f});
    p.Steps(1);
    EXPECT_EQ(p.log, (Log{"Z enter Ball", "Y enter Ball", "X enter Ball"}));
}

TEST(Trigger, EveryShapeKindIsSeenByAVolume) {
    // Spheres take a shortcut test; capsules and bodies made of several colliders go
    // through the general one, which must name the collider that entered.
    enum class Kind { Sphere, Capsule, Compound };
    for (const Kind kind : {Kind::Sphere, Kind::Capsule, Kind::Compound}) {
        PhysicsScene p;
        p.Probe(p.Box("Volume", {0.0f, 0.0f, 2.0f}, {2.0f, 2.0f, 1.0f}, true));
        GameObject& mover = p.scene.CreateObject("Mover");
        mover.GetTransform().SetPosition({0.0f, 0.0f, -2.0f});
        Rigidbody& body = mover.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetVelocity({0.0f, 0.0f, 5.0f});
        std::string expected = "Mover";
        if (kind == Kind::Sphere) {
            mover.AddComponent<SphereCollider>().SetRadius(0.25f);
        } else if (kind == Kind::Capsule) {
            mover.AddComponent<CapsuleCollider>().SetRadius(0.25f);
        } else {
            for (const char* name : {"Nose", "Tail"}) {
                GameObject& part = p.scene.CreateObject(name, &mover.GetTransform());
                part.GetTransform().SetLocalPosition({0.0f, 0.0f, name[0] == 'N' ? 0.5f : -3.0f});
                part.AddComponent<BoxCollider>().SetSize(glm::vec3(0.5f));
            }
            expected = "Nose";
        }
        p.Steps(40);  // the mover reaches z = 2, inside; a tail 3 behind is not yet
        EXPECT_EQ(p.log, (Log{"Volume enter " + expected})) << static_cast<int>(kind);
    }
}

// Destroying or deactivating an object inside a volume: no exit, no crash, no event for
// the gone object afterwards.
TEST(Trigger, ObjectLeavingWorldInsideVolumeGetsNoExit) {
    enum class Leave { Destroy, DestroyImmediate, Deactivate, DisableCollider };
    for (const Leave how :
         {Leave::Destroy, Leave::DestroyImmediate, Leave::Deactivate, Leave::DisableCollider}) {
        GlideScene p;
        p.Probe(p.Box("Volume", {0.0f, 0.0f, 2.0f}, {2.0f, 2.0f, 8.0f}, true));
        p.Steps(20);
        ASSERT_EQ(p.log, (Log{"Volume enter Ball"}));
        switch (how) {
            case Leave::Destroy:
                Destroy(&p.ball);
                p.t.Frame();
                break;
            case Leave::DestroyImmediate:
                DestroyImmediate(&p.ball);
                break;
            case Leave::Deactivate:
                p.ball.SetActive(false);
                break;
            case Leave::DisableCollider:
                p.ball.GetComponent<SphereCollider>()->SetEnabled(false);
                break;
        }
        p.Steps(20);
        EXPECT_EQ(p.log, (Log{"Volume enter Ball"})) << static_cast<int>(how);
    }
}

TEST(Trigger, ReactivatedInsideVolumeEntersAgain) {
    GlideScene p;
    p.Probe(p.Box("Volume", {0.0f, 0.0f, 2.0f}, {2.0f, 2.0f, 8.0f}, true));
    p.Steps(20);
    p.ball.SetActive(false);
    p.Steps(2);
    p.ball.SetActive(true);
    p.Steps(1);
    EXPECT_EQ(p.log, (Log{"Volume enter Ball", "Volume enter Ball"}));
}

// A volume that destroys what enters it, as a pickup would.
class Swallow final : public Component {
public:
    void OnTriggerEnter(Collider& other) override { DestroyImmediate(&other.GetGameObject()); }
};

TEST(Trigger, DestroyingTheOtherInsideTheCallbackIsSafe) {
    GlideScene p;
    GameObject& first = p.Box("First", {0.0f, 0.0f, 2.0f}, {2.0f, 2.0f, 2.0f}, true);
    first.AddComponent<Swallow>();
    p.Probe(first);
    p.Probe(p.Box("Second", {0.0f, 0.0f, 2.0f}, {2.0f, 2.0f, 2.0f}, true));
    Ref<GameObject> ball(p.ball);
    p.Steps(40);
    EXPECT_FALSE(ball);
    // The first volume's probe runs after Swallow on the same object and finds the other
    // collider gone; the second volume never hears of the ball.
    EXPECT_TRUE(p.log.empty()) << p.log.front();
}

TEST(Trigger, TriggerOnABodyIgnoresItsOwnColliders) {
    PhysicsScene p;
    p.Box("Floor", {0.0f, -0.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
    GameObject& ball = p.Ball("Ball", {0.0f, 0.5f, 0.0f});
    GameObject& aura = p.scene.CreateObject("Aura", &ball.GetTransform());
    aura.AddComponent<SphereCollider>().SetRadius(1.5f);
    aura.GetComponent<SphereCollider>()->SetTrigger(true);
    p.Probe(aura);
    p.Box("Post", {1.5f, 0.5f, 0.0f}, {0.2f, 1.0f, 0.2f});
    p.Steps(10);
    // The aura rides on the ball, so it reaches the static floor and post, never the ball.
    EXPECT_EQ(p.log, (Log{"Aura enter Floor", "Aura enter Post"}));
}

TEST(Trigger, EventsReachComponentsThroughEngineFrames) {
    // Through the engine's own fixed steps rather than direct calls.
    GlideScene p;
    p.Probe(p.Box("Volume", {0.0f, 0.0f, 1.0f}, {2.0f, 2.0f, 1.0f}, true));
    p.t.Frames(120);  // 2 s of 1/60 s frames
    EXPECT_EQ(p.log, (Log{"Volume enter Ball", "Volume exit Ball"}));
    EXPECT_EQ(p.world.StepCount(), 100);
}

TEST(Trigger, NoStepsAndNoEventsAtTimeScaleZero) {
    GlideScene p;
    p.Probe(p.Box("Volume", {0.0f, 0.0f, -2.0f}, {2.0f, 2.0f, 1.0f}, true));
    Time::SetTimeScale(0.0f);
    p.t.Frames(30);
    Time::SetTimeScale(1.0f);
    EXPECT_TRUE(p.log.empty());
    EXPECT_EQ(p.world.StepCount(), 0);
    EXPECT_EQ(p.ball.GetTransform().Position(), glm::vec3(0.0f, 0.0f, -2.0f));
}

TEST(Trigger, SceneUnloadGivesNoExit) {
    GlideScene p;
    p.Probe(p.Box("Volume", {0.0f, 0.0f, 2.0f}, {2.0f, 2.0f, 8.0f}, true));
    p.Steps(20);
    p.t.EmptyScene("Next");
    p.Steps(5);
    EXPECT_EQ(p.log, (Log{"Volume enter Ball"}));
    EXPECT_TRUE(p.world.OverlapSphere({0.0f, 0.0f, 2.0f}, 5.0f).empty());
}

// The unload takes the scene's colliders out in one go; what persists stays simulated.
TEST(Trigger, SceneUnloadKeepsPersistentObjectsInTheWorld) {
    PhysicsScene p;
    p.Box("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    p.Probe(p.Box("Volume", {0.0f, 0.5f, 0.0f}, {2.0f, 2.0f, 2.0f}, true));
    GameObject& ball = p.Ball("Ball", {0.0f, 0.5f, 0.0f});
    p.Probe(ball);
    p.t.engine.Scenes().DontDestroyOnLoad(ball);
    p.Steps(10);
    ASSERT_EQ(p.log, (Log{"Volume enter Ball", "Ball enter Volume"}));
    p.t.EmptyScene("Next");
    const float restingY = ball.GetTransform().Position().y;
    p.Steps(10);
    // 10 steps of free fall, 0.2 s: 9.81 / 2 * 0.2^2 = 0.196 units down.
    EXPECT_LT(ball.GetTransform().Position().y, restingY - 0.15f) << "the floor went";
    EXPECT_EQ(p.world.OverlapSphere(ball.GetTransform().Position(), 0.1f).size(), 1u);
    EXPECT_EQ(p.log.size(), 2u) << "no exit for the volume that went";
}

}  // namespace
}  // namespace orbrace::test
