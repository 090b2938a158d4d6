#pragma once

#include "platform/core/ComponentRegistry.h"

namespace orbrace {

// The trigger volume at the end of the track.
class Goal final : public Component {
public:
    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<Goal>& t);
};

}  // namespace orbrace
