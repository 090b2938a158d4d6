#pragma once

#include "platform/core/ObjectTemplate.h"

namespace orbrace {

class Orb;

// The Fire card's effect: every other orb near the Fire orb is pushed away once, and the
// explosion is shown there for a while.
class Explosion {
public:
    // World units around the Fire orb.
    static constexpr float RADIUS = 7.0f;
    // Newtons at the centre, for one physics step, falling to 0 at the radius.
    static constexpr float FORCE = 700.0f;
    // Seconds of game time the explosion's effect object lives.
    static constexpr float LIFETIME = 5.0f;

    // `shown` is the explosion's look; without one the push still happens (with a warning).
    static void Apply(Orb& fireOrb, const TemplateRef& shown);
};

}  // namespace orbrace
