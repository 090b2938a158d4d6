#pragma once

// The one way into the Bullet-side state of Collider and Rigidbody, for the physics world only.
// The forwards stay inline: the world runs them for every collider and body each step.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/BulletProxies.h"

namespace orbrace::physics_detail {

class PhysicsAccess {
public:
    static ColliderProxy& Proxy(Collider& collider) { return collider.Proxy(); }
    static const ColliderProxy& Proxy(const Collider& collider) { return *collider.proxy_; }
    static uint64_t Serial(const Collider& collider) { return collider.Serial(); }
    static void SetSerial(Collider& collider, uint64_t serial) { collider.SetSerial(serial); }
    static bool ShapeDirty(const Collider& collider) { return collider.ShapeDirty(); }
    static void ClearShapeDirty(Collider& collider) { collider.ClearShapeDirty(); }

    static BodyProxy& Proxy(Rigidbody& body) { return body.Proxy(); }
    static const BodyProxy& Proxy(const Rigidbody& body) { return *body.proxy_; }
    static bool PropertiesDirty(const Rigidbody& body) { return body.PropertiesDirty(); }
    static void ClearPropertiesDirty(Rigidbody& body) { body.ClearPropertiesDirty(); }
    static glm::vec3 TakeForce(Rigidbody& body) { return body.TakeForce(); }
    static void StoreStepResult(Rigidbody& body, const glm::vec3& velocity,
                                const glm::vec3& angularVelocity) {
        body.StoreStepResult(velocity, angularVelocity);
    }
};

}  // namespace orbrace::physics_detail
