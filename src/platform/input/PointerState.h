#pragma once

#include <glm/glm.hpp>

namespace orbrace {

// The primary pointer (the mouse, or the first finger on a touch screen) as the UI event
// system reads it once per frame.
struct PointerState {
    glm::vec2 position{0.0f};  // screen pixels, origin top-left
    bool pressedThisFrame = false;
    bool held = false;
    bool releasedThisFrame = false;
    // False while no mouse or finger has moved or pressed yet: there is nothing to hit-test
    // (a headless run that never touches the pointer).
    bool present = true;
};

}  // namespace orbrace
