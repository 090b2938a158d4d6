#pragma once

// What choosing and opening the platform services needs: headless or with devices, the
// window, the master volume.

#include "platform/render/RenderOptions.h"

namespace orbrace {

struct PlatformOptions {
    // Null backends for input, sound, video and drawing: no window, no device.
    bool headless = false;
    RenderOptions render;
    int volume = 100;  // master volume in percent
};

}  // namespace orbrace
