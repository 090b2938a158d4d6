/*
 * Finds the colliders in a sphere around the Fire orb, traces each back to its orb and pushes that
 * orb's rigid body. The effect object is then placed at the same centre, and a delayed Destroy
 * removes it, so callers have nothing to clean up.
 */
#include "cards/Explosion.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "track/Orb.h"

namespace orbrace {

void Explosion::Apply(Orb& fireOrb, const TemplateRef& shown) {
    const Transform& origin = fireOrb.GetTransform();
    const glm::vec3 center = origin.Position();
    // Pushed once per collider: an orb with two colliders in the sphere gets two pushes.
    for (Collider* collider : Physics::OverlapSphere(center, RADIUS, true)) {
        Orb* orb = Orb::FromCollider(*collider);
        // Skips colliders that belong to no orb, the Fire orb's own colliders, and orbs without a
        // rigid body.
        if (orb == nullptr || orb == &fireOrb || !orb->rigidBody) {
            continue;
        }
        orb->rigidBody->AddExplosionForce(FORCE, center, RADIUS, 0.0f, ForceMode::Force);
    }
    if (shown) {
        GameObject& explosion =
            fireOrb.GetGameObject().GetScene().Instantiate(*shown, center, origin.Rotation());
        Destroy(&explosion, LIFETIME);
    } else {
        Log::Warning("CardHandler: no explosionTemplate set, the explosion is not shown");
    }
}

}  // namespace orbrace
