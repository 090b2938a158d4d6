/*
 * Moves the camera with two endless tweens and one placement per frame. Start picks a random orb,
 * then sets the angles swaying and the distance changing; LateUpdate uses both to put the camera
 * behind the orb along its own forward axis.
 */
#include "front_end/MenuCameraController.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"

namespace orbrace {

void MenuCameraController::Reflect(TypeBuilder<MenuCameraController>& t) {
    t.Field("minDistanceToOrbs", &MenuCameraController::minDistanceToOrbs)
        .Field("maxDistanceToOrbs", &MenuCameraController::maxDistanceToOrbs)
        .Field("bonusPos", &MenuCameraController::bonusPos)
        .Field("eulerVariation", &MenuCameraController::eulerVariation)
        .Field("rotateRoundDuration", &MenuCameraController::rotateRoundDuration)
        .Field("zoomRoundDuration", &MenuCameraController::zoomRoundDuration);
}

void MenuCameraController::Start() {
    const std::vector<Orb*> orbs = SceneManager::I().FindObjectsOfType<Orb>();
    if (orbs.empty()) {
        // Nothing to look at: the camera keeps its place and only sways.
        Log::Warning("MenuCameraController found no orb to follow");
    } else {
        // With 3 orbs a random value of 0.5 gives floor(1.5) = 1. A value of exactly 1 would give
        // 3, one past the end, which the min brings back to 2.
        const auto index = static_cast<size_t>(std::floor(Random::Value() * orbs.size()));
        targetOrb = Ref<Orb>(orbs[std::min(index, orbs.size() - 1)]);
    }
    InitializeRotation();
    InitializeZoom();
}

void MenuCameraController::InitializeRotation() {
    Transform& transform = GetGameObject().GetTransform();
    const glm::vec3 euler = transform.EulerAngles();
    // Half the variation goes to each side of the angle set in the scene: 90 with a variation of
    // 20 sways from 80 to 100.
    const glm::vec3 from = euler - eulerVariation * 0.5f;
    const glm::vec3 to = euler + eulerVariation * 0.5f;
    transform.SetEulerAngles(from);
    rotation = Tweens::RotateEuler(transform, from, to, rotateRoundDuration)
                   .SetEase(Ease::InOutSine)
                   .SetLoops(-1, LoopType::Yoyo);
}

void MenuCameraController::InitializeZoom() {
    distanceToOrbs = minDistanceToOrbs;
    // The tween writes through a pointer to this member, so it must not outlive the component.
    zoom = Tweens::To(&distanceToOrbs, maxDistanceToOrbs, zoomRoundDuration)
               .SetEase(Ease::InOutSine)
               .SetLoops(-1, LoopType::Yoyo)
               .SetLink(*this);
}

// Needs a target orb, which LateUpdate checks first. Looking along +z from a distance of 6, an orb
// at z = 50 puts the camera at z = 44 before bonusPos is added.
glm::vec3 MenuCameraController::TargetPos() const {
    const Transform& transform = GetGameObject().GetTransform();
    return targetOrb->GetGameObject().GetTransform().Position() -
           transform.Forward() * distanceToOrbs + bonusPos;
}

void MenuCameraController::LateUpdate() {
    // After the orbs and the sway have moved this frame, so the orb never lags in the picture.
    if (targetOrb) {
        GetGameObject().GetTransform().SetPosition(TargetPos());
    }
}

void MenuCameraController::OnDestroy() {
    rotation.Kill(false);
    zoom.Kill(false);
}

}  // namespace orbrace
