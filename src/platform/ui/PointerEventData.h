#pragma once

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace orbrace {

// What a pointer event handler is told (OnPointerDown, OnPointerEnter, OnPointerExit,
// OnClick).
struct PointerEventData {
    // Screen pixels, origin at the top-left corner, y down.
    glm::vec2 position{0.0f};
    // 0 is the primary button (left mouse button or a touch).
    int button = 0;
    // The element (or world object) that took the press being handled, if any.
    Ref<GameObject> pressedObject;
    // The object under the pointer the event was raised for (the handler may sit on one of
    // its parents).
    Ref<GameObject> pointerObject;
};

}  // namespace orbrace
