/*
 * Connects the drawing code to the engine: one function makes the scene components known by name,
 * the other resets the shared sky and light state and then adds one renderer as an engine system.
 * Headless runs get a NullRenderer and always succeed; otherwise the result depends on
 * GlRenderer::Create, and on failure no system is added.
 */
#include "platform/render/RenderModule.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/gl/GlRenderer.h"

namespace orbrace {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Light>("Light");
    registry.Register<RenderSettings>("RenderSettings");
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<ParticleSystem>("ParticleSystem");
}

Status InstallRender(Engine& engine, bool headless, const RenderOptions& options) {
    RenderSettings::Reset();
    if (headless) {
        // No window exists here to report a size, so the requested one is stored for code that
        // reads Screen.
        Screen::SetSize(options.windowWidth, options.windowHeight);
        if (!options.screenshotPath.empty()) {
            Log::Error("--screenshot needs a window; it is ignored with --headless");
        }
        auto renderer = std::make_unique<NullRenderer>();
        renderer->ApplyDisplay(options);
        // ApplyDisplay keeps the renderer's earlier quality request, so options.quality takes
        // effect only through this call.
        renderer->SetQuality(options.quality, options.qualityFrom);
        engine.AddSystem(std::move(renderer));
        return {};
    }
    auto renderer = GlRenderer::Create(options);
    if (!renderer) {
        return Status::Failure(renderer.ErrorMessage());
    }
    engine.AddSystem(std::move(renderer.Value()));
    return {};
}

}  // namespace orbrace
