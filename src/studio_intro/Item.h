#pragma once

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"

namespace orbrace::Orvane::Intro {

// One layer of the starry logo. Deeper layers (a larger `distanceLevel`) move and grow less as
// the picture zooms, which gives the parallax.
class Item final : public Component {
public:
    float distanceLevel = 1.0f;
    glm::vec2 pivotPos{0.0f};
    glm::vec2 initialPosWithoutPivot{0.0f};
    glm::vec3 initialLocalScale{1.0f};
    float distanceMultiplier = 1.0f;

    // Remembers where the item stands around the zoom centre `pPivotPos`.
    void Setup(glm::vec2 pPivotPos);
    // Shows the item at a magnification; 1 puts it back where it was set up.
    void Refresh(float zoomMultiplier);

    static void Reflect(TypeBuilder<Item>& t);
};

}  // namespace orbrace::Orvane::Intro
