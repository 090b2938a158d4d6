#pragma once

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenHandle.h"
#include "track/Orb.h"

namespace orbrace {

// The main menu's camera: keeps one orb of the menu's endless track on its view axis while it
// sways in angle and breathes in distance, for ever, behind the menu panels.
class MenuCameraController final : public Component {
public:
    // Scene units.
    float minDistanceToOrbs = 6.0f;
    float maxDistanceToOrbs = 10.0f;
    // World-space offset added to the camera position.
    glm::vec3 bonusPos{0.0f};
    // Full sway range per Euler axis, degrees.
    glm::vec3 eulerVariation{0.0f};
    // Seconds of game time for one sway or one zoom from one end to the other.
    float rotateRoundDuration = 10.0f;
    float zoomRoundDuration = 10.0f;

    Ref<Orb> targetOrb;

    float DistanceToOrbs() const { return distanceToOrbs; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<MenuCameraController>& t);

private:
    void InitializeRotation();
    void InitializeZoom();
    glm::vec3 TargetPos() const;

    float distanceToOrbs = 0.0f;
    TweenHandle rotation;
    TweenHandle zoom;
};

}  // namespace orbrace
