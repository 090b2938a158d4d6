#pragma once

#include <glm/glm.hpp>

#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "track/Orb.h"

namespace orbrace::test {

// The orb drawn nearest the middle of the screen, the one a player taps to pick; null when
// none is in front of the main camera.
inline Orb* OrbNearestTheScreenMiddle() {
    Orb* chosen = nullptr;
    float nearest = 1e9f;
    for (Orb* orb : SceneManager::I().FindObjectsOfType<Orb>()) {
        const glm::vec3 p = Camera::Main()->WorldToScreenPoint(orb->GetTransform().Position());
        const float d = glm::distance(glm::vec2(p), Screen::Size() * 0.5f);
        if (p.z > 0.0f && d < nearest) {
            nearest = d;
            chosen = orb;
        }
    }
    return chosen;
}

// Where `orb` is drawn, in pixels.
inline glm::vec2 ScreenPointOf(const Orb& orb) {
    return glm::vec2(Camera::Main()->WorldToScreenPoint(orb.GetTransform().Position()));
}

}  // namespace orbrace::test
