/*
 * Hands out whole ticks and carries the rounding remainder, at most half a tick either way.
 */
#include "platform/app/FrameClock.h"

#include <cmath>

namespace orbrace {

double FrameClock::Next(double seconds) {
    const double owed = carried_ + (seconds > 0.0 ? seconds : 0.0);
    const double ticks = std::floor(owed / TICK + 0.5);
    carried_ = owed - ticks * TICK;
    return ticks * TICK;
}

}  // namespace orbrace
