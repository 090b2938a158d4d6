/*
 * Collects the orbs' bodies once at Start and pushes the slow ones at each physics step; orbs
 * without a Rigidbody are left out.
 */
#include "front_end/MenuTrackDrive.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Rigidbody.h"
#include "track/Orb.h"

namespace orbrace {

void MenuTrackDrive::Reflect(TypeBuilder<MenuTrackDrive>& t) {
    t.Field("acceleration", &MenuTrackDrive::acceleration)
        .Field("cruiseSpeed", &MenuTrackDrive::cruiseSpeed);
}

void MenuTrackDrive::Start() {
    bodies.clear();
    for (Orb* orb : SceneManager::I().FindObjectsOfType<Orb>()) {
        if (auto* body = orb->GetGameObject().GetComponent<Rigidbody>()) {
            bodies.emplace_back(body);
        }
    }
}

void MenuTrackDrive::FixedUpdate() {
    for (const Ref<Rigidbody>& body : bodies) {
        // Nothing brakes an orb: at 9 with a cruise speed of 8 it just gets no push.
        if (body && body->Velocity().z < cruiseSpeed) {
            body->AddForce({0.0f, 0.0f, acceleration}, ForceMode::Acceleration);
        }
    }
}

}  // namespace orbrace
