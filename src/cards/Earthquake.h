#pragma once

#include "track/SegmentEffect.h"

namespace orbrace {

// Shakes the segment's platforms: each one jumps up and drops back, endlessly.
class Earthquake final : public SegmentEffect {
public:
    // World units up, seconds up, seconds down.
    static constexpr float SHAKE_HEIGHT = 0.2f;
    static constexpr float SHAKE_UP_DURATION = 0.3f;
    static constexpr float SHAKE_DOWN_DURATION = 0.001f;
    // The race camera trembles with it: seconds of game time, world units.
    static constexpr float CAMERA_SHAKE_SECONDS = 0.8f;
    static constexpr float CAMERA_SHAKE_AMPLITUDE = 0.25f;

    static void Reflect(TypeBuilder<Earthquake>& t);

    void Activate() override;
};

}  // namespace orbrace
