#pragma once

#include <glm/glm.hpp>

namespace orbrace {

class Collider;

// The nearest collider along a ray. `collider` is valid for the current frame only.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;  // world units from the ray's origin
};

}  // namespace orbrace
