#pragma once

// The window and presentation settings the render module opens its window with.

#include <optional>
#include <string>

#include "platform/core/EnumTraits.h"

namespace orbrace {

// How much the window's renderer spends on smoothing: Low draws without multisampling and
// with one shadow-map lookup per pixel, for software drivers; High is the full look.
enum class RenderQuality { Low, Medium, High };
ORBRACE_ENUM_NAMES(RenderQuality, {"Low", RenderQuality::Low}, {"Medium", RenderQuality::Medium},
                   {"High", RenderQuality::High});

struct RenderOptions {
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    // A frame to save as PNG (empty: none) and its number, counted from 1.
    std::string screenshotPath;
    long screenshotFrame = -1;
    // Empty: chosen from the GL driver when the window opens. A stored setting goes here
    // too, with qualityFrom naming where it came from for the log.
    std::optional<RenderQuality> quality;
    std::string qualityFrom = "--quality";
};

}  // namespace orbrace
