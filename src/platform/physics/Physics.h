#pragma once

// Queries of the running engine's physics world, for game code that has no PhysicsWorld at
// hand (like Input for the input manager):
//   for (Collider* c : Physics::OverlapSphere(orb.Position(), radius)) { ... }
//   if (auto hit = Physics::Raycast(origin, glm::vec3(0, -1, 0), 10.0f)) hit->collider ...
// OverlapSphere lists each collider once, in creation order, trigger volumes included
// unless told otherwise; Raycast looks through trigger volumes unless told otherwise. With
// no engine or no physics world running, both find nothing. Colliders returned are valid
// for the current frame only (hold a Ref to keep one).

#include <limits>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/RaycastHit.h"

namespace orbrace {

class Collider;
class PhysicsWorld;

class Physics {
public:
    // The running engine's physics world, or nullptr.
    static PhysicsWorld* World();

    // Colliders touching or inside the sphere (centre and radius in world units).
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                bool includeTriggers = true);
    // The nearest collider along `direction` (any length) within `maxDistance` world units.
    static std::optional<RaycastHit> Raycast(
        const glm::vec3& origin, const glm::vec3& direction,
        float maxDistance = std::numeric_limits<float>::infinity(), bool includeTriggers = false);
};

}  // namespace orbrace
