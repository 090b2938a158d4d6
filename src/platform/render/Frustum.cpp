#include "platform/render/Frustum.h"

#include <algorithm>

namespace orbrace {

// Each plane is a sum or difference of the matrix's last row and one of the others
// (clip-space -w <= x, y, z <= w), scaled so that its dot product reads as a distance.
Frustum::Frustum(const glm::mat4& viewProjection) {
    const glm::mat4 rows = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        planes_[2 * axis] = rows[3] + rows[axis];
        planes_[2 * axis + 1] = rows[3] - rows[axis];
    }
    for (glm::vec4& plane : planes_) {
        const float length = glm::length(glm::vec3(plane));
        if (length > 0.0f) {
            plane /= length;
        }
    }
}

bool Frustum::Overlaps(const glm::vec4& sphere) const {
    return std::all_of(planes_.begin(), planes_.end(), [&sphere](const glm::vec4& plane) {
        return glm::dot(glm::vec3(plane), glm::vec3(sphere)) + plane.w >= -sphere.w;
    });
}

glm::vec4 Frustum::WorldSphere(const glm::mat4& model, const glm::vec3& center, float radius) {
    const float scale =
        std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                  glm::length(glm::vec3(model[2]))});
    return {glm::vec3(model * glm::vec4(center, 1.0f)), radius * scale};
}

}  // namespace orbrace
