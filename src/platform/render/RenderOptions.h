#pragma once

// The window and presentation settings the render module opens its window with, and that a
// player changes while the game runs.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/EnumTraits.h"

namespace orbrace {

// How much the window's renderer spends on smoothing: Low draws without multisampling and
// without a shadow map (a soft disc under each orb), matte surfaces lit at the vertices and
// small round shapes with fewer triangles, for software drivers; High is the full look. The
// values are stored in the settings.
enum class RenderQuality : int32_t { Low = 0, Medium = 1, High = 2 };

ORBRACE_ENUM_NAMES(RenderQuality, {"low", RenderQuality::Low}, {"medium", RenderQuality::Medium},
                   {"high", RenderQuality::High});

struct RenderOptions {
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    // Shrink the window to 90 % of the display when it is larger: the game's default size
    // (a size asked for on the command line or by a test is kept).
    bool fitToDisplay = false;
    // The swap waits for the display (off: frames as fast as the machine draws them).
    bool vsync = true;
    // A frame to save as PNG (empty: none) and its number, counted from 1.
    std::string screenshotPath;
    long screenshotFrame = -1;
    // Empty: chosen from the GL driver. qualityFrom names where an asked tier came from, for
    // the log.
    std::optional<RenderQuality> quality;
    std::string qualityFrom = "--quality";
};

}  // namespace orbrace
