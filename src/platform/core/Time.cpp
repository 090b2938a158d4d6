/*
 * Turns the real length of each frame into scaled game time and a number of fixed steps.
 * BeginFrame adds the scaled time to an accumulator and takes whole steps out of it; what is left
 * over waits for the next frame.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace orbrace {

void Time::Reset() {
    time_ = 0.0;
    fixedTime_ = 0.0;
    deltaTime_ = 0.0f;
    unscaledDeltaTime_ = 0.0f;
    unscaledDelta_ = 0.0;
    realtime_ = 0.0;
    timeScale_ = 1.0f;
    inFixedStep_ = false;
    frameCount_ = 0;
    fixedAccumulator_ = 0.0;
}

int Time::BeginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    ++frameCount_;
    realtime_ += realDelta;
    unscaledDeltaTime_ = static_cast<float>(realDelta);
    unscaledDelta_ = realDelta;
    // The cap applies before the time scale: a 1 s frame at scale 0.5 adds about 0.167 s, which is
    // 8 steps from an empty accumulator.
    const double scaled = std::min(realDelta, static_cast<double>(MAXIMUM_DELTA_TIME)) * timeScale_;
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    fixedAccumulator_ += scaled;
    int steps = 0;
    // A small tolerance keeps 1/60 s frames from drifting a step late through rounding.
    constexpr double EPSILON = 1e-9;
    while (fixedAccumulator_ + EPSILON >= FIXED_DELTA_TIME) {
        fixedAccumulator_ -= FIXED_DELTA_TIME;
        ++steps;
    }
    fixedTime_ += steps * static_cast<double>(FIXED_DELTA_TIME);
    return steps;
}

}  // namespace orbrace
