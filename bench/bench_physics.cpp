// Cost of one physics step of a race: 4 balls rolling along a track of box segments, each
// segment carrying a trigger volume, as the race scene has.
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/app/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace orbrace {
namespace {

constexpr float SEGMENT_LENGTH = 5.0f;  // units along z
constexpr float BALL_SPEED = 8.0f;      // units/s along z

struct Track {
    Engine engine{AssetPaths(""), true};
    PhysicsWorld* world = nullptr;
    std::vector<Rigidbody*> balls;
    float end = 0.0f;

    explicit Track(int segments) {
        RegisterPlatformComponents(engine.Registry());
        AppOptions options;
        options.headless = true;
        (void)InstallPlatform(engine, options);
        engine.Scenes().LoadEmptyScene("Bench");
        engine.ApplySceneSwitch();
        Scene& scene = *engine.Scenes().ActiveScene();
        world = engine.GetSystem<PhysicsWorld>();
        for (int i = 0; i < segments; ++i) {
            GameObject& segment = scene.CreateObject("Segment");
            segment.GetTransform().SetPosition(
                {0.0f, -0.25f, SEGMENT_LENGTH * static_cast<float>(i)});
            segment.AddComponent<BoxCollider>().SetSize({6.0f, 0.5f, SEGMENT_LENGTH});
            GameObject& volume = scene.CreateObject("Volume", &segment.GetTransform());
            volume.GetTransform().SetLocalPosition({0.0f, 1.25f, 0.0f});
            auto& trigger = volume.AddComponent<BoxCollider>();
            trigger.SetSize({6.0f, 2.0f, SEGMENT_LENGTH});
            trigger.SetTrigger(true);
        }
        end = SEGMENT_LENGTH * static_cast<float>(segments - 1);
        for (int i = 0; i < 4; ++i) {
            GameObject& ball = scene.CreateObject("Ball");
            ball.GetTransform().SetPosition({-2.25f + 1.5f * static_cast<float>(i), 0.5f, 0.0f});
            ball.AddComponent<SphereCollider>().SetRadius(0.5f);
            auto& body = ball.AddComponent<Rigidbody>();
            body.SetVelocity({0.0f, 0.0f, BALL_SPEED});
            balls.push_back(&body);
        }
        // Settle the balls on the track and build every body before timing.
        for (int i = 0; i < 25; ++i) {
            Step();
        }
    }

    void Step() {
        world->FixedStep(Time::FIXED_DELTA_TIME);
        // Balls that reach the end start over, so the run can last any number of steps.
        for (Rigidbody* ball : balls) {
            glm::vec3 p = ball->Position();
            if (p.z > end) {
                ball->MovePosition({p.x, 0.5f, 0.0f});
                ball->SetVelocity({0.0f, 0.0f, BALL_SPEED});
            }
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Track track(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        track.Step();
    }
    state.counters["segments"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_PhysicsStep)
    ->Arg(40)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace orbrace

BENCHMARK_MAIN();
