#include "platform/render/Renderer.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSettings.h"

namespace orbrace {

Renderer* Renderer::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<Renderer>() : nullptr;
}

void Renderer::SceneActivating(Scene& /*scene*/) {
    RenderSettings::Reset();
}

void Renderer::SetQuality(RenderQuality quality, std::string_view /*from*/) {
    quality_ = quality;
}

bool NullRenderer::RequestScreenshot(const std::string& path) {
    Log::Error("No screenshot {}: nothing is drawn without a window", path);
    return false;
}

}  // namespace orbrace
