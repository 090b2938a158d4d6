#pragma once

#include "platform/core/Component.h"

namespace orbrace {

// A trigger volume where an orb that left the track ends up: it sends the orb back above the
// last segment it was in.
class SafeTeleporter final : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace orbrace
