#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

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
    // The quality tier drawn at.
    RenderQuality Quality() const { return quality_; }
    // Draws at `asked`, or with none at the tier the GL driver suits (High without a window).
    // A window changes tiers at once and logs it with `from` (as "the settings"); nothing is
    // drawn without one, so only the value is kept. Display() keeps what was asked.
    virtual void SetQuality(std::optional<RenderQuality> asked, std::string_view from);

    // The window's size, fullscreen and vsync as the player set them last, and the quality
    // asked for last (SetQuality changes it; here it and the screenshot fields are not used).
    // A renderer without a window only keeps them.
    virtual void ApplyDisplay(const RenderOptions& display) { KeepDisplay(display); }
    const RenderOptions& Display() const { return display_; }
    // The player's own shortcut (F11) changed fullscreen: `listener` hears the new state, and
    // the count rises, for a screen that shows the setting.
    void SetOnFullscreenKey(std::function<void(bool fullscreen)> listener) {
        onFullscreenKey_ = std::move(listener);
    }
    int FullscreenKeyChanges() const { return fullscreenKeyChanges_; }
    // Window sizes offered to the player, smallest first: the common sizes that fit the
    // display the window is on (all of them without a display).
    virtual std::vector<glm::ivec2> WindowSizesThatFit() const;
    static const std::vector<glm::ivec2>& CommonWindowSizes();

    void SceneActivating(Scene& scene) override;

protected:
    void KeepDisplay(const RenderOptions& display);
    void KeepAskedQuality(std::optional<RenderQuality> asked, std::string_view from);
    void FullscreenChangedByKey(bool fullscreen);

    Overlay overlay_;
    RenderStats stats_;
    RenderOptions display_;
    RenderQuality quality_ = RenderQuality::High;

private:
    std::function<void(bool)> onFullscreenKey_;
    int fullscreenKeyChanges_ = 0;
};

class NullRenderer final : public Renderer {
public:
    bool HasWindow() const override { return false; }
    bool RequestScreenshot(const std::string& path) override;
    void Render() override { overlay_.Clear(); }
};

}  // namespace orbrace
