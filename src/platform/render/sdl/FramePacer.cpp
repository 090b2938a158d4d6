/*
 * Spaces frames evenly: Pace sleeps for whatever WaitAt returns, and WaitAt moves the deadline on.
 */
#include "platform/render/sdl/FramePacer.h"

#include <thread>

namespace orbrace {

namespace {
constexpr int FALLBACK_HZ = 60;
// Rates outside this range are a driver's guess rather than a display's.
constexpr int LOWEST_HZ = 24;
constexpr int HIGHEST_HZ = 500;
}  // namespace

int FramePacer::RateFor(int reportedHz) {
    return reportedHz >= LOWEST_HZ && reportedHz <= HIGHEST_HZ ? reportedHz : FALLBACK_HZ;
}

// RateFor keeps the divisor nonzero, and hz_ is declared before period_, so it is ready here.
FramePacer::FramePacer(int hz)
    : hz_(RateFor(hz)),
      period_(
          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz_))) {}

void FramePacer::Pace() {
    const Clock::duration wait = WaitAt(Clock::now());
    if (wait > Clock::duration::zero()) {
        std::this_thread::sleep_for(wait);
    }
}

FramePacer::Clock::duration FramePacer::WaitAt(Clock::time_point now) {
    if (!started_ || now >= deadline_) {
        started_ = true;
        deadline_ = now + period_;
        return Clock::duration::zero();
    }
    const Clock::duration wait = deadline_ - now;
    // Steps from the old deadline, not from now: with a 10 ms period, deadline 100 becomes 110
    // even if the sleep ends at 102.
    deadline_ += period_;
    return wait;
}

}  // namespace orbrace
