#pragma once

#include <string>
#include <string_view>

#include "platform/core/EngineSystem.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderOptions.h"

namespace orbrace {

// CPU time of the last drawn frame, milliseconds.
struct RenderStats {
    double sceneMs = 0.0;    // gathering and issuing the 3D draws (shadows included)
    double overlayMs = 0.0;  // building and issuing the overlay
    // Of sceneMs + overlayMs, the time inside the driver's draw calls (with a software
    // rasteriser that includes its vertex processing).
    double driverMs = 0.0;
    double presentMs = 0.0;  // waiting for the driver to finish and swap
    int drawCalls = 0;
    long trianglesDrawn = 0;  // shadow map and overlay included
    int meshesDrawn = 0;
    int particlesDrawn = 0;
};

// The drawing service: the window's GL renderer, or the null renderer of headless runs
// (which keeps the scene's render components as plain data and draws nothing).
class Renderer : public EngineSystem {
public:
    // The engine's renderer; nullptr before one is installed.
    static Renderer* Current();

    Overlay& GetOverlay() { return overlay_; }
    const RenderStats& Stats() const { return stats_; }
    virtual bool HasWindow() const = 0;
    // Saves the next drawn frame as PNG; false when there is nothing to save from.
    virtual bool RequestScreenshot(const std::string& path) = 0;
    // The quality tier drawn at. A window changes to another at once and logs it with
    // `from` (as "the settings"); nothing is drawn without one, so only the value is kept.
    RenderQuality Quality() const { return quality_; }
    virtual void SetQuality(RenderQuality quality, std::string_view from);

    void SceneActivating(Scene& scene) override;

protected:
    Overlay overlay_;
    RenderStats stats_;
    RenderQuality quality_ = RenderQuality::High;
};

class NullRenderer final : public Renderer {
public:
    bool HasWindow() const override { return false; }
    bool RequestScreenshot(const std::string& path) override;
    void Render() override { overlay_.Clear(); }
};

}  // namespace orbrace
