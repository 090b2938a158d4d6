#pragma once

// The window and presentation settings the render module opens its window with.

#include <string>

namespace orbrace {

struct RenderOptions {
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    // A frame to save as PNG (empty: none) and its number, counted from 1.
    std::string screenshotPath;
    long screenshotFrame = -1;
};

}  // namespace orbrace
