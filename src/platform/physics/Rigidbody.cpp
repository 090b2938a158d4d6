/*
 * Holds the caller's view of one body and leaves the Bullet side to PhysicsWorld, which it joins
 * when enabled and leaves when disabled or destroyed. Property setters only raise a dirty flag
 * that the next structure sync acts on. Velocity changes show at once to readers, while forces
 * gather until the world takes them before a step; after the step StoreStepResult overwrites both
 * velocities.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BulletProxies.h"

namespace orbrace {

namespace {
// Keeps a body dynamic: the backend treats a zero mass as static.
constexpr float MIN_MASS = 1e-7f;
}  // namespace

Rigidbody::Rigidbody() : proxy_(std::make_unique<BodyProxy>()) {}

Rigidbody::~Rigidbody() {
    // As for colliders: the world must never keep a body that no longer exists.
    if (proxy_->registered) {
        if (PhysicsWorld* world = PhysicsWorld::Find()) {
            world->Remove(*this);
        }
    }
}

void Rigidbody::SetMass(float mass) {
    mass_ = std::max(mass, MIN_MASS);
    propertiesDirty_ = true;
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    propertiesDirty_ = true;
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(angularDrag, 0.0f);
    propertiesDirty_ = true;
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    propertiesDirty_ = true;
}

void Rigidbody::SetKinematic(bool isKinematic) {
    isKinematic_ = isKinematic;
    propertiesDirty_ = true;
}

// Ignored for a kinematic body, whose velocity is whatever the step reports.
void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (!isKinematic_) {
        velocity_ = velocity;
    }
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    if (!isKinematic_) {
        angularVelocity_ = angularVelocity;
    }
}

// With mass 2 and an input of 10, Force queues 10 and Acceleration queues 20, for speed gains of
// 0.1 and 0.2 over a 0.02 s step. Impulse adds 5 to the velocity at once and VelocityChange adds
// 10.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic_) {
        return;
    }
    // Clamped again because reflection binds mass_ directly, past the limit in SetMass, and
    // Impulse divides by it.
    const float mass = std::max(mass_, MIN_MASS);
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            force_ += force * mass;
            break;
        case ForceMode::Impulse:
            velocity_ += force / mass;
            break;
        case ForceMode::VelocityChange:
            velocity_ += force;
            break;
    }
}

// Example: strength 100, radius 10, a body 3 units to the side and a modifier of 4. The offset is
// (3, 4, 0) and the distance 5, so half the strength remains and the push is (30, 40, 0). It
// causes no spin.
void Rigidbody::AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    const glm::vec3 center = explosionPosition - glm::vec3(0.0f, upwardsModifier, 0.0f);
    const glm::vec3 offset = Position() - center;
    const float distance = glm::length(offset);
    if (explosionRadius <= 0.0f || distance >= explosionRadius) {
        return;
    }
    const glm::vec3 direction = distance > 0.0f ? offset / distance : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * (explosionForce * (1.0f - distance / explosionRadius)), mode);
}

glm::vec3 Rigidbody::Position() const {
    return GetTransform().Position();
}

// Changes only the Transform; the Bullet body takes the new pose over at the next step or query.
void Rigidbody::MovePosition(const glm::vec3& position) {
    GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    GetTransform().SetRotation(rotation);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) {
        world->Add(*this);
    }
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find(); world != nullptr && proxy_->registered) {
        world->Remove(*this);
    }
}

glm::vec3 Rigidbody::TakeForce() {
    const glm::vec3 force = force_;
    force_ = glm::vec3(0.0f);
    return force;
}

// Writes the fields directly, because the public setters would drop the values for a kinematic
// body.
void Rigidbody::StoreStepResult(const glm::vec3& velocity, const glm::vec3& angularVelocity) {
    velocity_ = velocity;
    angularVelocity_ = angularVelocity;
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass_);
    t.Field("drag", &Rigidbody::drag_);
    t.Field("angularDrag", &Rigidbody::angularDrag_);
    t.Field("useGravity", &Rigidbody::useGravity_);
    t.Field("isKinematic", &Rigidbody::isKinematic_);
}

}  // namespace orbrace
