#pragma once

#include "platform/core/Component.h"

namespace orbrace {

// The trigger volume at the end of the track.
class Goal final : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace orbrace
