// Cost of leaving a scene of N top-level objects (a scene switch: every object is destroyed
// and freed), against the plain baseline of building that scene. Both must grow linearly
// with N, so the time per object stays flat from 10k to 40k objects.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/setup/Platform.h"

namespace orbrace {
namespace {

class Idle : public Component {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

enum class Contents { Plain, WithCollider };

// A headless engine with every platform service, so that unloading goes through the systems
// as in the game.
struct Bench {
    Engine engine{AssetPaths(""), true};

    Bench() {
        Log::SetLevel(Log::Level::Warning);
        RegisterPlatformComponents(engine.Registry());
        PlatformOptions options;
        options.headless = true;
        (void)InstallPlatform(engine, options);
    }

    void Build(int roots, Contents contents) {
        engine.Scenes().LoadEmptyScene("Bench");
        engine.ApplySceneSwitch();
        Scene& scene = *engine.Scenes().ActiveScene();
        for (int i = 0; i < roots; ++i) {
            GameObject& object = scene.CreateObject("Root");
            object.AddComponent<Idle>();
            if (contents == Contents::WithCollider) {
                // A grid 200 wide, 2 units apart: tens of thousands of boxes on one line
                // make Bullet's broadphase tree deep, and each removal walks it.
                object.GetTransform().SetPosition(
                    {static_cast<float>(i % 200) * 2.0f, 0.0f, static_cast<float>(i / 200) * 2.0f});
                object.AddComponent<BoxCollider>();
            }
        }
    }

    void Leave() {
        engine.Scenes().LoadEmptyScene("Next");
        engine.ApplySceneSwitch();
    }
};

void PerObject(benchmark::State& state) {
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(state.range(0)) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BuildScene(benchmark::State& state, Contents contents) {
    Bench bench;
    const int roots = static_cast<int>(state.range(0));
    for (auto _ : state) {
        bench.Build(roots, contents);
        state.PauseTiming();
        bench.Leave();
        state.ResumeTiming();
    }
    PerObject(state);
}

void BM_LeaveScene(benchmark::State& state, Contents contents) {
    Bench bench;
    const int roots = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        bench.Build(roots, contents);
        bench.engine.Step(1.0 / 60.0);  // the colliders join the physics world
        state.ResumeTiming();
        bench.Leave();
    }
    PerObject(state);
}

BENCHMARK_CAPTURE(BM_BuildScene, plain, Contents::Plain)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LeaveScene, plain, Contents::Plain)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildScene, collider, Contents::WithCollider)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);
// Each iteration first steps the physics world once with every collider in it (untimed,
// but long at 40k), so the count is fixed.
BENCHMARK_CAPTURE(BM_LeaveScene, collider, Contents::WithCollider)
    ->Arg(10000)
    ->Arg(40000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
}  // namespace
}  // namespace orbrace

BENCHMARK_MAIN();
