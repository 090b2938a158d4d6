/*
 * Reduces a camera and a window height to one pixels-per-unit factor, which IsSmall applies to
 * each bounding sphere.
 */
#include "platform/render/DetailLevel.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace orbrace {

// At 60 degrees and 720 pixels the factor is 720 / (2 * tan 30°), about 623 pixels per unit at
// depth 1.
DetailLevel::DetailLevel(const Camera& camera, float screenHeight)
    : eye_(camera.GetTransform().Position()),
      forward_(camera.GetTransform().Forward()),
      orthographic_(camera.orthographic),
      pixelsPerUnit_(camera.orthographic
                         ? screenHeight / (2.0f * camera.orthographicSize)
                         : screenHeight /
                               (2.0f * std::tan(glm::radians(camera.fieldOfView) * 0.5f))) {}

bool DetailLevel::IsSmall(const glm::vec4& sphere) const {
    const float diameter = 2.0f * sphere.w;
    if (orthographic_) {
        return diameter * pixelsPerUnit_ < SMALL_DIAMETER_PIXELS;
    }
    const float depth = glm::dot(glm::vec3(sphere) - eye_, forward_);
    // The depth test comes first, so the division only sees a depth beyond the radius.
    return depth > sphere.w && diameter * pixelsPerUnit_ / depth < SMALL_DIAMETER_PIXELS;
}

}  // namespace orbrace
