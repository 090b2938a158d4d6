#pragma once

#include <glm/glm.hpp>

namespace orbrace {

class GameObject;

// The keyboard and gamepad focus drawn as a frame of four bars over the edges of an
// interface element, so that it shows whatever the element's own colours are. The frame is
// a child of the element, made the first time it is shown.
class FocusOutline {
public:
    static constexpr const char* OBJECT_NAME = "Focus Outline";
    // Canvas units.
    static constexpr float THICKNESS = 8.0f;
    static constexpr glm::vec4 COLOR{1.0f, 0.824f, 0.247f, 1.0f};

    static void Show(GameObject& target, bool shown);
    // Hides the frame on `from` and shows it on `to`; either may be null.
    static void Move(GameObject* from, GameObject* to);
    // The element's frame is made and active.
    static bool Shown(const GameObject& target);
};

}  // namespace orbrace
