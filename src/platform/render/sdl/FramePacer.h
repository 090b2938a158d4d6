#pragma once

#include <chrono>

namespace orbrace {

// Holds frames to the display's rate by sleeping when the swap does not wait for the
// display itself (no vsync), so a still scene does not draw as fast as the CPU allows.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // The rate to pace to for a display that reports `reportedHz` (0 when it does not know).
    static int RateFor(int reportedHz);

    explicit FramePacer(int hz);

    // Sleeps out the rest of the frame that ends now.
    void Pace();
    // How long the frame that ends at `now` still has to wait. Deadlines follow each other
    // by one period, so a late wake-up is made up in the next frame; a frame that overran
    // starts the count afresh rather than letting the next frames rush to catch up.
    Clock::duration WaitAt(Clock::time_point now);

    int Hz() const { return hz_; }

private:
    int hz_;
    Clock::duration period_;
    Clock::time_point deadline_{};
    bool started_ = false;
};

}  // namespace orbrace
