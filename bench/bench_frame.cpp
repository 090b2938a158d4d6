// CPU time of one frame of a busy scene in a real window (run under Xvfb when there is no
// display): 500 lit, shadowed meshes and 50 changing text labels at 1280x720. The frame is
// split into simulation (components and services), UI (laying out and submitting the
// labels), drawing (the renderer's own work: gathering, sorting, batching, uploads, state),
// driver_draw (time inside the draw calls themselves: with llvmpipe that is software
// vertex processing on this thread) and present (the driver finishing the picture and
// swapping). engine_cpu = simulation + UI + drawing, the engine's own CPU work.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "game/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/setup/Platform.h"

namespace orbrace {
namespace {

using Clock = std::chrono::steady_clock;

// Game-like per-object work: each mesh bobs and turns.
class Bobber final : public Component {
public:
    void Update() override {
        phase += Time::deltaTime();
        Transform& t = GetTransform();
        t.SetLocalPosition(
            {t.LocalPosition().x, 0.6f + 0.3f * std::sin(phase * 2.0f), t.LocalPosition().z});
        t.SetLocalEulerAngles({0.0f, phase * 40.0f, 0.0f});
    }
    float phase = 0.0f;
};

// 50 HUD-like labels whose numbers change every frame, each on a rounded backing.
class Labels final : public Component {
public:
    void LateUpdate() override {
        const auto start = Clock::now();
        Overlay& overlay = Renderer::Current()->GetOverlay();
        const std::shared_ptr<Font> font = Font::Default();
        ++frame;
        for (int i = 0; i < 50; ++i) {
            const float x = 20.0f + static_cast<float>(i % 5) * 250.0f;
            const float y = 20.0f + static_cast<float>(i / 5) * 68.0f;
            const std::string text =
                fmt::format("Orb {} {:.1f} km/h", i + 1, (frame + i * 7) % 1000 / 10.0);
            auto layout =
                std::make_shared<TextLayout>(font->Layout({{text, glm::vec4(1.0f)}}, 24.0f));
            overlay.DrawRect({x - 8.0f, y - 6.0f, layout->size.x + 16.0f, layout->size.y + 12.0f},
                             {0.0f, 0.0f, 0.0f, 0.5f}, 8.0f);
            overlay.DrawText(std::move(layout), {x, y}, material);
        }
        lastMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    MaterialRef material = Font::DefaultMaterial();
    long frame = 0;
    double lastMs = 0.0;
};

double Median(std::vector<double> v) {
    if (v.empty()) {
        return 0.0;
    }
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_Frame(benchmark::State& state) {
    Engine engine(AssetPaths::Discover("/proc/self/exe"), false);
    RegisterPlatformComponents(engine.Registry());
    GameSetup::RegisterComponents(engine.Registry());
    PlatformOptions options;
    options.render.windowWidth = 1280;
    options.render.windowHeight = 720;
    if (Status installed = InstallPlatform(engine, options); !installed) {
        state.SkipWithError(
            ("no window: " + installed.ErrorMessage() + " (run under xvfb-run)").c_str());
        return;
    }
    engine.Scenes().LoadEmptyScene("Bench");
    engine.ApplySceneSwitch();
    Scene& scene = *engine.Scenes().ActiveScene();

    GameObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0.0f, 28.0f, -48.0f});
    cameraObject.GetTransform().SetEulerAngles({32.0f, 0.0f, 0.0f});
    cameraObject.AddComponent<Camera>();
    GameObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<Light>().shadowDistance = 90.0f;
    auto& ground = scene.CreateObject("Ground").AddComponent<MeshRenderer>();
    ground.SetShape(PrimitiveMesh::Plane);
    ground.GetTransform().SetLocalScale({8.0f, 1.0f, 8.0f});
    ground.SetSharedMaterial(engine.GetAssets().Load<Material>("Ground").Value());

    const char* materials[] = {"OrbFire", "OrbWater", "OrbEarth", "OrbAir", "Stone"};
    const PrimitiveMesh shapes[] = {PrimitiveMesh::Sphere, PrimitiveMesh::Box,
                                    PrimitiveMesh::Cylinder};
    for (int i = 0; i < 500; ++i) {
        GameObject& o = scene.CreateObject(fmt::format("Mesh {}", i));
        o.GetTransform().SetPosition({static_cast<float>(i % 25) * 2.5f - 30.0f, 0.6f,
                                      static_cast<float>(i / 25) * 2.5f - 20.0f});
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetShape(shapes[i % 3]);
        r.SetSharedMaterial(engine.GetAssets().Load<Material>(materials[i % 5]).Value());
        o.AddComponent<Bobber>();
    }
    auto& labels = scene.CreateObject("Labels").AddComponent<Labels>();
    Renderer& renderer = *Renderer::Current();

    for (int i = 0; i < 30; ++i) {  // warm-up: uploads, glyphs, driver caches
        engine.Step(1.0 / 60.0);
    }
    std::vector<double> simulation;
    std::vector<double> ui;
    std::vector<double> drawing;
    std::vector<double> driver;
    std::vector<double> present;
    std::vector<double> ownWork;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine.Step(1.0 / 60.0);
        const double total =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const RenderStats& s = renderer.Stats();
        const double draw = s.sceneMs + s.overlayMs - s.driverMs;
        const double sim = total - (s.sceneMs + s.overlayMs) - s.presentMs - labels.lastMs;
        simulation.push_back(sim);
        ui.push_back(labels.lastMs);
        drawing.push_back(draw);
        driver.push_back(s.driverMs);
        present.push_back(s.presentMs);
        ownWork.push_back(sim + labels.lastMs + draw);
    }
    state.counters["simulation_ms"] = Median(simulation);
    state.counters["ui_ms"] = Median(ui);
    state.counters["drawing_ms"] = Median(drawing);
    state.counters["engine_cpu_ms"] = Median(ownWork);
    state.counters["driver_draw_ms"] = Median(driver);
    state.counters["present_ms"] = Median(present);
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    engine.Shutdown();
}

BENCHMARK(BM_Frame)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbrace

BENCHMARK_MAIN();
