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

const std::vector<glm::ivec2>& Renderer::CommonWindowSizes() {
    static const std::vector<glm::ivec2> sizes = {
        {800, 600}, {1024, 768}, {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}};
    return sizes;
}

std::vector<glm::ivec2> Renderer::WindowSizesThatFit() const {
    return CommonWindowSizes();
}

bool NullRenderer::RequestScreenshot(const std::string& path) {
    Log::Error("No screenshot {}: nothing is drawn without a window", path);
    return false;
}

}  // namespace orbrace
