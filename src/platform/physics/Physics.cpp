/*
 * Forwards static overlap and ray queries to the world that PhysicsWorld::Find returns. The world
 * is looked up on each call and not kept, and when there is none the queries return an empty list
 * or no hit.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace orbrace {

PhysicsWorld* Physics::World() {
    return PhysicsWorld::Find();
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius,
                                              bool includeTriggers) {
    PhysicsWorld* world = World();
    return world != nullptr ? world->OverlapSphere(center, radius, includeTriggers)
                            : std::vector<Collider*>{};
}

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, bool includeTriggers) {
    PhysicsWorld* world = World();
    if (world == nullptr) {
        return std::nullopt;
    }
    return world->Raycast(origin, direction, maxDistance, includeTriggers);
}

}  // namespace orbrace
