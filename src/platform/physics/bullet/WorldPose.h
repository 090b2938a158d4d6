#pragma once

// World poses of objects and of collider shapes, composed from the Transforms without the
// world matrix, and their Bullet form.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/bullet/BulletMath.h"

namespace orbrace {

class Transform;

namespace physics_detail {

using bullet::ToBt;
using bullet::ToGlm;

// An object's world pose, composed down its parents (translation, rotation, scale).
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};  // lossy under rotated non-uniform parents, as world scale is

    bool operator==(const Pose&) const = default;
};

// Where a collider's shape sits in the world: its object's pose with the centre offset.
struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// Cheaper than the world matrix, and this runs for every static collider every step.
Pose WorldPoseOf(const Transform& transform);

Placement PlacementOf(const Pose& pose, const glm::vec3& center);

btTransform ToBt(const Placement& p);

}  // namespace physics_detail

}  // namespace orbrace
