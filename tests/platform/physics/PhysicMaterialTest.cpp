#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

namespace fs = std::filesystem;

// An assets folder of its own with one physic material and scenes written by the tests.
class PhysicMaterialFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("orbrace_physics_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_ / "physics");
        fs::create_directories(root_ / "scenes");
        Write("physics/Rubber.json", R"({"friction": 0.9, "bounciness": 0.8})");
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(root_ / relative) << text;
    }

    // A floor of `floorMaterial` and a ball of `ballMaterial` (JSON values) dropped on it.
    void WriteDropScene(const std::string& floorMaterial, const std::string& ballMaterial) {
        Write("scenes/Drop.json", R"({"objects": [
            {"name": "Floor", "position": [0, -0.5, 0], "components": [
                {"type": "BoxCollider", "size": [4, 1, 4], "material": )" +
                                      floorMaterial + R"(}]},
            {"name": "Ball", "position": [0, 2, 0], "components": [
                {"type": "Rigidbody", "mass": 2, "drag": 0},
                {"type": "SphereCollider", "radius": 0.5, "material": )" +
                                      ballMaterial + R"(}]}
        ]})");
    }

    fs::path root_;
};

// Highest point of the ball's centre after its first touch of the floor (centre at 0.5).
float ReboundHeight(TestEngine& t) {
    Scene& scene = t.LoadScene("Drop");
    Rigidbody* body = scene.Find("Ball")->GetComponent<Rigidbody>();
    auto* world = t.engine.GetSystem<PhysicsWorld>();
    bool touched = false;
    float highest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        world->FixedStep(Time::FIXED_DELTA_TIME);
        const float y = body->Position().y;
        touched = touched || y < 0.55f;
        if (touched) {
            highest = std::max(highest, y);
        }
    }
    return highest;
}

TEST_F(PhysicMaterialFiles, BouncinessOfBothSurfacesDecidesTheRebound) {
    // The ball falls 1.5 units to the floor. Restitutions multiply: with e = 0.8 × 1 the
    // centre would climb back e² × 1.5 = 0.96 above its touching height (0.5) if the
    // contact were instant; the solver spends part of the contact step removing the overlap,
    // so the bounce is lower, yet at least half of that. e = 0.8 × 0.5 = 0.4 gives at most
    // 0.16 × 1.5 = 0.24; a default (dead) surface on either side gives no bounce (the
    // centre stays below the 0.55 at which the touch was counted).
    struct Case {
        const char* floor;
        const char* ball;
        float minRebound;
        float maxRebound;
    };
    const Case cases[] = {
        {R"("Rubber")", R"({"bounciness": 1.0})", 0.5f + 0.48f, 0.5f + 0.96f},
        {R"("Rubber")", R"({"bounciness": 0.5})", 0.5f + 0.05f, 0.5f + 0.24f},
        {R"("Rubber")", "null", 0.0f, 0.55f},
        {"null", R"({"bounciness": 1.0})", 0.0f, 0.55f},
    };
    for (const Case& c : cases) {
        WriteDropScene(c.floor, c.ball);
        TestEngine t(root_);
        const float rebound = ReboundHeight(t);
        EXPECT_GE(rebound, c.minRebound) << c.floor << " / " << c.ball;
        EXPECT_LE(rebound, c.maxRebound) << c.floor << " / " << c.ball;
    }
}

TEST_F(PhysicMaterialFiles, SharedAssetAndInlineValuesAreRead) {
    WriteDropScene(R"("Rubber")", R"({"friction": 0.25})");
    TestEngine t(root_);
    Scene& scene = t.LoadScene("Drop");
    const auto* ball = scene.Find("Ball")->GetComponent<SphereCollider>();
    const auto* floor = scene.Find("Floor")->GetComponent<Collider>();
    EXPECT_FLOAT_EQ(ball->EffectiveMaterial().Friction(), 0.25f);
    EXPECT_FLOAT_EQ(ball->EffectiveMaterial().Bounciness(), 0.0f);
    EXPECT_FLOAT_EQ(floor->EffectiveMaterial().Friction(), 0.9f);
    EXPECT_FLOAT_EQ(floor->EffectiveMaterial().Bounciness(), 0.8f);
    EXPECT_EQ(floor->Material(), t.engine.GetAssets().Load<PhysicMaterial>("Rubber").Value());
}

TEST_F(PhysicMaterialFiles, BadMaterialRefusesTheScene) {
    struct Case {
        const char* material;
        const char* message;
    };
    const Case cases[] = {
        {R"("Felt")", "no physic material \"Felt\""},
        {R"({"friction": -1})", "/friction: expected a number of at least 0"},
        {R"({"grip": 1})", "unknown key \"grip\""},
        {"3", "expected a physic material name"},
    };
    for (const Case& c : cases) {
        WriteDropScene(c.material, "null");
        TestEngine t(root_);
        Log::Capture capture;
        EXPECT_FALSE(t.engine.Scenes().LoadScene("Drop")) << c.material;
        EXPECT_TRUE(capture.Contains(c.message)) << capture.Text();
    }
}

}  // namespace
}  // namespace orbrace::test
