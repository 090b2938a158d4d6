#pragma once

#include <glm/glm.hpp>

namespace orbrace {

// The pointer (mouse or first touch) as the input service saw it this frame.
struct PointerState {
    // Screen pixels, origin at the top-left corner of the picture, y down.
    glm::vec2 position{0.0f};
    bool pressedThisFrame = false;
    bool held = false;
    bool releasedThisFrame = false;
};

}  // namespace orbrace
