/*
 * Sends an entering orb back to its last segment; other colliders are ignored.
 */
#include "track/SafeTeleporter.h"

#include "track/Orb.h"

namespace orbrace {

void SafeTeleporter::OnTriggerEnter(Collider& other) {
    if (Orb* orb = Orb::FromCollider(other)) {
        orb->TeleportBackToLastSegment();
    }
}

}  // namespace orbrace
