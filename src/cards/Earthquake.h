#pragma once

#include "cards/SegmentEffect.h"

namespace orbrace {

// Shakes the segment's platforms: each one jumps up and drops back, endlessly.
class Earthquake final : public SegmentEffect {
public:
    // World units up, seconds up, seconds down.
    static constexpr float SHAKE_HEIGHT = 0.2f;
    static constexpr float SHAKE_UP_DURATION = 0.3f;
    static constexpr float SHAKE_DOWN_DURATION = 0.001f;

    static void Reflect(TypeBuilder<Earthquake>& t);

    void Activate() override;
};

}  // namespace orbrace
