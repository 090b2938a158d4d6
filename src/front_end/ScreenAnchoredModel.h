#pragma once

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"

namespace orbrace {

// Shows a 3D model (this object) where its parent's interface rectangle is on the screen. The
// interface is drawn over the 3D picture, so a model that belongs to a panel is put in the
// world, in front of the main camera on the ray through the rectangle's centre, sized to the
// rectangle's height. It lives below the rectangle, so it hides with its panel.
class ScreenAnchoredModel final : public Component {
public:
    // World units in front of the camera, along its view axis.
    float distance = 3.0f;
    // Share of the rectangle's height that the model's unit size covers on the screen.
    float fill = 0.8f;

    static void Reflect(TypeBuilder<ScreenAnchoredModel>& t);

    void OnEnable() override { Place(); }
    // After the camera has moved this frame (the menu camera moves in LateUpdate too: keep
    // the camera above the interface in the scene so that it goes first).
    void LateUpdate() override { Place(); }

    // Puts the model in place for the current camera; false when there is no camera or no
    // rectangle to follow.
    bool Place();
};

}  // namespace orbrace
