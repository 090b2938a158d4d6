#pragma once

#include <functional>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/ForceMode.h"

namespace orbrace {

struct BodyProxy;
namespace physics_detail {
class PhysicsAccess;
}  // namespace physics_detail

// A body moved by the physics world. The colliders on its object and its descendants
// (those without a nearer Rigidbody) form its shape; its centre of mass is the object's
// origin. Colliders on child objects keep the offset they had when the body was built
// (when a collider or body joins or leaves). After every physics step a dynamic body writes its
// pose to its Transform; setting the Transform from outside teleports it (velocity kept). A
// kinematic body is moved only through its Transform and pushes dynamic bodies without being
// pushed.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    // Linear drag, 1/s: each step the velocity is multiplied by 1 / (1 + drag * 0.02).
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool isKinematic);

    // World units per second.
    glm::vec3 Velocity() const { return velocity_; }
    void SetVelocity(const glm::vec3& velocity);
    // Radians per second about each world axis.
    glm::vec3 AngularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const glm::vec3& angularVelocity);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Pushes the body directly away from `explosionPosition` (moved down by
    // `upwardsModifier`, which tilts the push upwards) with the strength
    //   explosionForce * (1 - d / explosionRadius)   for d < explosionRadius, else nothing,
    // d being the distance from that point to the body's origin. With ForceMode::Force the
    // strength is in newtons for one physics step: the speed changes by
    // strength / mass * 0.02. A body at the very centre is pushed straight up.
    void AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition,
                           float explosionRadius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    glm::vec3 Position() const;
    // Teleports: sets the position at once and keeps the velocity.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void OnEnable() override;
    void OnDisable() override;

    // Called after every physics step once the pose and velocity are written back, so that
    // the owner can check them before anything else reads them (it may teleport the body).
    std::function<void()> onStepped;

    static void Reflect(TypeBuilder<Rigidbody>& t);

    // The force (newtons) gathered so far for the next step.
    glm::vec3 PendingForce() const { return force_; }

private:
    // The physics world reaches the Bullet side through this, and nothing else does.
    friend class physics_detail::PhysicsAccess;

    BodyProxy& Proxy() { return *proxy_; }
    bool PropertiesDirty() const { return propertiesDirty_; }
    void ClearPropertiesDirty() { propertiesDirty_ = false; }
    // The force (newtons) gathered for the next step; clears it.
    glm::vec3 TakeForce();
    void StoreStepResult(const glm::vec3& velocity, const glm::vec3& angularVelocity);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool propertiesDirty_ = true;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 force_{0.0f};
    std::unique_ptr<BodyProxy> proxy_;
};

}  // namespace orbrace
