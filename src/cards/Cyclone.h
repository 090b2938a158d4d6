#pragma once

#include <glm/glm.hpp>

#include "track/SegmentEffect.h"

namespace orbrace {

class Orb;

// A whirl set at the Air orb's place that pushes the other orbs near it sideways and up or
// down every physics step while its object is active.
class Cyclone final : public SegmentEffect {
public:
    // World units, measured in x and z only.
    static constexpr float MAX_DISTANCE_FROM_ORB = 12.0f;
    // Seconds of game time after a teleport during which an orb is left alone.
    static constexpr float MIN_TIME_FROM_LAST_TELEPORT = 5.0f;
    // Units/s² of the push.
    static constexpr float FORCE_INTENSITY = 550.0f;

    static void Reflect(TypeBuilder<Cyclone>& t);

    void Activate() override;
    void FixedUpdate() override;

private:
    // `center`: the cyclone's own position, the same for every orb of the step.
    void Push(Orb& orb, const glm::vec3& center) const;
};

}  // namespace orbrace
