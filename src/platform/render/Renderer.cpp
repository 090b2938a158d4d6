/*
 * Shared base behaviour of the renderers: it finds the installed one, resets the sky state as a
 * scene activates, and remembers display settings and the quality request. Those two are kept
 * apart, so changing one leaves the other alone.
 */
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

void Renderer::SetQuality(std::optional<RenderQuality> asked, std::string_view from) {
    KeepAskedQuality(asked, from);
    // With no driver to judge by, an unset request means High.
    quality_ = asked.value_or(RenderQuality::High);
}

void Renderer::KeepDisplay(const RenderOptions& display) {
    // The request is saved before the whole struct is overwritten and put back after: with Low
    // asked, a display carrying High still leaves Low.
    const std::optional<RenderQuality> asked = display_.quality;
    std::string from = display_.qualityFrom;
    display_ = display;
    display_.quality = asked;
    display_.qualityFrom = std::move(from);
}

void Renderer::KeepAskedQuality(std::optional<RenderQuality> asked, std::string_view from) {
    display_.quality = asked;
    display_.qualityFrom = from;
}

void Renderer::FullscreenChangedByKey(bool fullscreen) {
    // State and count change before the listener runs, so it can already read the new values.
    display_.fullscreen = fullscreen;
    ++fullscreenKeyChanges_;
    if (onFullscreenKey_) {
        onFullscreenKey_(fullscreen);
    }
}

bool NullRenderer::RequestScreenshot(const std::string& path) {
    Log::Error("No screenshot {}: nothing is drawn without a window", path);
    return false;
}

}  // namespace orbrace
