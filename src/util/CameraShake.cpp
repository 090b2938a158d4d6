/*
 * Starting a shake only sets its length and strength and restarts the clock; the camera moves in
 * LateUpdate. There, each pass advances the clock, gets a fresh offset from OffsetAt and swaps it
 * for the one added before. applied_ carries that offset between frames, so movement from other
 * code is kept.
 */
#include "util/CameraShake.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace orbrace {

void CameraShake::Reflect(TypeBuilder<CameraShake>&) {}

void CameraShake::ShakeMainCamera(float seconds, float amplitude) {
    Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return;
    }
    CameraShake* shake = camera->GetComponent<CameraShake>();
    if (shake == nullptr) {
        shake = &camera->GetGameObject().AddComponent<CameraShake>();
    }
    shake->Shake(seconds, amplitude);
}

void CameraShake::Shake(float seconds, float amplitude) {
    duration_ = std::max(seconds, 0.0f);
    amplitude_ = amplitude;
    // applied_ is left alone, because the camera still carries that offset and the next LateUpdate
    // must subtract it.
    elapsed_ = 0.0f;
}

glm::vec3 CameraShake::OffsetAt(float elapsed) const {
    if (duration_ <= 0.0f || elapsed >= duration_) {
        return glm::vec3(0.0f);
    }
    const float fade = 1.0f - elapsed / duration_;
    const float turn = glm::two_pi<float>() * elapsed;
    // Frequencies (per second) that share no beat, so the wobble never looks like a sway.
    const glm::vec3 wobble{std::sin(turn * 13.0f), std::sin(turn * 17.0f + 1.0f),
                           0.5f * std::sin(turn * 11.0f + 2.0f)};
    // Squaring the fade softens the end: halfway through, an amplitude of 2 leaves at most 2 *
    // 0.25 = 0.5 on x and y.
    return wobble * amplitude_ * fade * fade;
}

void CameraShake::LateUpdate() {
    // A Shake of zero seconds ends a running shake but leaves its last offset applied; the second
    // test allows one more pass to remove it.
    if (!IsShaking() && applied_ == glm::vec3(0.0f)) {
        return;
    }
    elapsed_ += Time::deltaTime();
    Transform& transform = GetTransform();
    const glm::vec3 offset = transform.TransformDirection(OffsetAt(elapsed_));
    transform.SetPosition(transform.Position() - applied_ + offset);
    applied_ = offset;
}

}  // namespace orbrace
