#pragma once

#include "platform/core/Component.h"

namespace orbrace {

// Sits on a safe teleporter beside its own component and counts the orbs it sends back; the
// track check reads the counts.
class TeleportWatcher final : public Component {
public:
    void OnTriggerEnter(Collider& other) override;

    int teleports = 0;
};

}  // namespace orbrace
