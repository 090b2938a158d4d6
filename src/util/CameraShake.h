#pragma once

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"

namespace orbrace {

// A brief tremble of the camera it sits on, laid over whatever else moves the camera: each
// frame it takes back last frame's offset and adds this frame's. The wobble is a fixed mix of
// sines, so it draws nothing from the race's random numbers.
class CameraShake final : public Component {
public:
    static void Reflect(TypeBuilder<CameraShake>& t);

    // Shakes the main camera (adding this component to it the first time).
    static void ShakeMainCamera(float seconds, float amplitude);
    // World units at the start, fading to nothing over `seconds` of game time.
    void Shake(float seconds, float amplitude);
    bool IsShaking() const { return elapsed_ < duration_; }
    // The offset this frame, `elapsed` seconds into a shake.
    glm::vec3 OffsetAt(float elapsed) const;

    void LateUpdate() override;

private:
    float duration_ = 0.0f;
    float amplitude_ = 0.0f;
    float elapsed_ = 0.0f;
    glm::vec3 applied_{0.0f};
};

}  // namespace orbrace
