/*
 * Moves itself to the Air orb once on activation, then in each physics step pushes the other orbs
 * that are close enough. FixedUpdate picks the orbs and Push checks the distance and applies the
 * force. The centre is the cyclone's own position, so it does not follow the Air orb afterwards.
 */
#include "cards/Cyclone.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "race_types/Element.h"
#include "track/Orb.h"
#include "util/MathUtil.h"

namespace orbrace {

void Cyclone::Reflect(TypeBuilder<Cyclone>& t) {
    ReflectBase(t);
}

void Cyclone::Activate() {
    SegmentEffect::Activate();
    const Orb* airOrb = orbs.GetOrb(Element::Air);
    if (airOrb == nullptr) {
        return;
    }
    // To the Air orb's horizontal place; the cyclone keeps its own height.
    Transform& transform = GetTransform();
    const glm::vec3 orbPosition = airOrb->GetTransform().Position();
    transform.SetPosition(glm::vec3(orbPosition.x, transform.Position().y, orbPosition.z));
}

void Cyclone::FixedUpdate() {
    const Orb* airOrb = orbs.GetOrb(Element::Air);
    const glm::vec3 center = GetTransform().Position();
    for (const Ref<Orb>& entry : orbs.Orbs()) {
        Orb* orb = entry.Get();
        if (orb == nullptr || orb == airOrb) {
            continue;
        }
        // A lastTeleportTime of 0 stands for no teleport. Without that test, an orb at game time 3
        // would count as teleported 3 seconds ago and be spared.
        const bool teleportedRecently =
            orb->lastTeleportTime != 0.0f &&
            Time::time() - orb->lastTeleportTime <= MIN_TIME_FROM_LAST_TELEPORT;
        if (!teleportedRecently) {
            Push(*orb, center);
        }
    }
}

void Cyclone::Push(Orb& orb, const glm::vec3& center) const {
    const glm::vec3 position = orb.GetTransform().Position();
    const float dx = center.x - position.x;
    const float dz = center.z - position.z;
    if (std::sqrt(dx * dx + dz * dz) >= MAX_DISTANCE_FROM_ORB || !orb.rigidBody) {
        return;
    }
    // The orb-to-cyclone direction turned a quarter turn anticlockwise, laid in the x-y
    // plane: sideways and up or down, never along the track (z).
    const float heading = MathUtil::GetAngle(dx, dz) - 90.0f;
    const glm::vec2 direction = MathUtil::HeadingToNormal(heading);
    // The force is scaled by the time step: at 0.02 seconds the factor on the direction is 550 *
    // 0.02 = 11.
    const glm::vec2 force = direction * FORCE_INTENSITY * Time::deltaTime();
    orb.rigidBody->AddForce(glm::vec3(force.x, force.y, 0.0f), ForceMode::Acceleration);
}

}  // namespace orbrace
