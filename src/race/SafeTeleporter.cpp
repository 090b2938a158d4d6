/*
 * Sends an entering orb back to its last segment and ignores other colliders.
 */
#include "race/SafeTeleporter.h"

#include "race/Orb.h"

namespace orbrace {

void SafeTeleporter::OnTriggerEnter(Collider& other) {
    if (Orb* orb = Orb::FromCollider(other)) {
        orb->TeleportBackToLastSegment();
    }
}

}  // namespace orbrace
