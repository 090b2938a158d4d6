#pragma once

#include <glm/glm.hpp>

namespace orbrace {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger on the screen this frame. A lifted finger is reported once more, Ended.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin top-left
    glm::vec2 deltaPosition{0.0f};  // pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace orbrace
