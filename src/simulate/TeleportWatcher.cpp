/*
 * Counts each trigger entry by an orb and ignores other colliders.
 */
#include "simulate/TeleportWatcher.h"

#include "track/Orb.h"

namespace orbrace {

void TeleportWatcher::OnTriggerEnter(Collider& other) {
    if (Orb::FromCollider(other) != nullptr) {
        ++teleports;
    }
}

}  // namespace orbrace
