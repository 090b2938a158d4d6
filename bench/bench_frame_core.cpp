// Cost of an empty frame (no systems at all) of a scene with N objects, each with one
// component that has an empty Update. The cost per object must stay flat as N grows.
// BM_PlainVirtualCalls is the baseline: the same components' Update called in a plain loop.
//
// BM_HoverFrame is the same frame with the UI event system and 20 canvases of 5 images
// each, the pointer moving over them: the UI's share of a frame must not grow with the
// scene. BM_ActiveCanvases is the canvas lookup of the UI alone, against BM_CanvasSearch,
// a walk of the whole scene for them.
#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasTraversal.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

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

constexpr int CANVASES = 20;
constexpr int IMAGES_PER_CANVAS = 5;

// Menus and HUD panels, each a top-level canvas with a row of images, spread through the
// scene after the scene's objects.
void AddCanvases(orbrace::Scene& scene) {
    orbrace::Screen::SetSize(1280, 720);
    for (int i = 0; i < CANVASES; ++i) {
        orbrace::GameObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<orbrace::Canvas>().SetSortOrder(i % 4);
        for (int j = 0; j < IMAGES_PER_CANVAS; ++j) {
            orbrace::GameObject& image = scene.CreateObject("Image", &canvas.GetTransform());
            auto& rect = image.AddComponent<orbrace::RectTransform>();
            rect.SetSizeDelta({300.0f, 120.0f});
            rect.SetAnchoredPosition(
                {static_cast<float>(j * 320 - 640), static_cast<float>(i * 45 - 450)});
            image.AddComponent<orbrace::Image>();
        }
    }
}

void BM_HoverFrame(benchmark::State& state) {
    orbrace::Log::SetLevel(orbrace::Log::Level::Warning);
    orbrace::Engine engine(orbrace::AssetPaths("."), true);
    auto& events = engine.AddSystem(std::make_unique<orbrace::EventSystem>());
    int frame = 0;
    events.SetPointerSource([&frame] {
        orbrace::PointerState pointer;
        pointer.position = {static_cast<float>(frame * 37 % 1280),
                            static_cast<float>(frame * 23 % 720)};
        return pointer;
    });
    const int objects = static_cast<int>(state.range(0));
    BuildScene(engine, objects);
    AddCanvases(*engine.Scenes().ActiveScene());
    engine.Step(1.0 / 60.0);
    for (auto _ : state) {
        ++frame;
        engine.Step(1.0 / 60.0);
    }
}

void BM_ActiveCanvases(benchmark::State& state) {
    orbrace::Log::SetLevel(orbrace::Log::Level::Warning);
    orbrace::Engine engine(orbrace::AssetPaths("."), true);
    BuildScene(engine, static_cast<int>(state.range(0)));
    AddCanvases(*engine.Scenes().ActiveScene());
    for (auto _ : state) {
        benchmark::DoNotOptimize(orbrace::CanvasTraversal::ActiveCanvases());
    }
}

void BM_CanvasSearch(benchmark::State& state) {
    orbrace::Log::SetLevel(orbrace::Log::Level::Warning);
    orbrace::Engine engine(orbrace::AssetPaths("."), true);
    BuildScene(engine, static_cast<int>(state.range(0)));
    AddCanvases(*engine.Scenes().ActiveScene());
    for (auto _ : state) {
        std::vector<orbrace::Canvas*> canvases;
        for (orbrace::Canvas* canvas : engine.Scenes().FindObjectsOfType<orbrace::Canvas>()) {
            if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) {
                canvases.push_back(canvas);
            }
        }
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](const orbrace::Canvas* a, const orbrace::Canvas* b) {
                             return a->SortOrder() < b->SortOrder();
                         });
        benchmark::DoNotOptimize(canvases);
    }
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainVirtualCalls)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActiveCanvases)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasSearch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
