// Cost of an empty frame (no systems at all) of a scene with N objects, each with one
// component that has an empty Update. The cost per object must stay flat as N grows.
// BM_PlainVirtualCalls is the baseline: the same components' Update called in a plain loop.
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"

namespace {

class Idle : public orbrace::Component {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

void BuildScene(orbrace::Engine& engine, int objectCount) {
    engine.Scenes().LoadEmptyScene("Bench");
    engine.ApplySceneSwitch();
    orbrace::Scene& scene = *engine.Scenes().ActiveScene();
    // A shallow hierarchy like a track: groups of ten children under top-level objects.
    for (int i = 0; i < objectCount; i += 10) {
        orbrace::GameObject& group = scene.CreateObject("Group");
        group.AddComponent<Idle>();
        for (int j = 1; j < 10 && i + j < objectCount; ++j) {
            scene.CreateObject("Item", &group.GetTransform()).AddComponent<Idle>();
        }
    }
}

void BM_EmptyFrame(benchmark::State& state) {
    orbrace::Log::SetLevel(orbrace::Log::Level::Warning);
    orbrace::Engine engine(orbrace::AssetPaths("."), true);
    const int objects = static_cast<int>(state.range(0));
    BuildScene(engine, objects);
    engine.Step(1.0 / 60.0);
    for (auto _ : state) {
        engine.Step(1.0 / 60.0);
    }
    // Shown with an "s" suffix by Google Benchmark; the number is nanoseconds per object.
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(objects) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PlainVirtualCalls(benchmark::State& state) {
    orbrace::Log::SetLevel(orbrace::Log::Level::Warning);
    orbrace::Engine engine(orbrace::AssetPaths("."), true);
    const int objects = static_cast<int>(state.range(0));
    BuildScene(engine, objects);
    std::vector<orbrace::Component*> components;
    for (Idle* idle : engine.Scenes().ActiveScene()->FindObjectsOfType<Idle>()) {
        components.push_back(idle);
    }
    for (auto _ : state) {
        for (orbrace::Component* c : components) {
            c->Update();
        }
    }
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(objects) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainVirtualCalls)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
