#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/app/FrameClock.h"

namespace orbrace {
namespace {

// 1/60 s frames, every `every`-th one `seconds` long instead.
std::vector<double> Stalled(size_t every, double seconds) {
    std::vector<double> frames(every, 1.0 / 60.0);
    frames.back() = seconds;
    return frames;
}

// Measured frame times as displays and busy machines give them: the clock's frames stay on
// the grid, come in long runs of one length, and their sum keeps within half a tick of the
// wall clock.
TEST(FrameClock, FramesFallOnTheGridAndKeepUpWithTheWallClock) {
    struct Case {
        const char* name;
        std::vector<double> measured;  // repeated in turn
        size_t mostRuns;               // of 6000 frames
    };
    const std::vector<Case> cases = {
        {"60 Hz with jitter", {0.016601, 0.016733, 0.016650, 0.016702}, 300},
        {"144 Hz", {1.0 / 144.0}, 1},
        {"120 Hz", {1.0 / 120.0}, 1},
        {"a stall every ten seconds", Stalled(600, 0.25), 21},
        {"a clock standing still for a frame", Stalled(300, 0.0), 41},
    };
    for (const Case& c : cases) {
        FrameClock clock;
        double wall = 0.0;
        double given = 0.0;
        size_t runs = 0;
        double previous = -1.0;
        for (int frame = 0; frame < 6000; ++frame) {
            const double measured = c.measured[static_cast<size_t>(frame) % c.measured.size()];
            const double length = clock.Next(measured);
            wall += measured;
            given += length;
            runs += length != previous ? 1 : 0;
            previous = length;
            const double ticks = length / FrameClock::TICK;
            ASSERT_NEAR(ticks, std::round(ticks), 1e-6) << c.name << ", frame " << frame;
            ASSERT_LE(std::fabs(given - wall), FrameClock::TICK / 2 + 1e-9)
                << c.name << ", frame " << frame;
        }
        EXPECT_LE(runs, c.mostRuns) << c.name;
    }
}

TEST(FrameClock, ANegativeMeasureIsNoTime) {
    FrameClock clock;
    EXPECT_EQ(clock.Next(-1.0), 0.0);
    EXPECT_EQ(clock.Next(1.0 / 60.0), 12 * FrameClock::TICK);
}

}  // namespace
}  // namespace orbrace
