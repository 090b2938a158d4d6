#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/render/sdl/FramePacer.h"

namespace orbrace {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacer, RateIsTheDisplaysOrSixtyWhenItGivesNonePlausible) {
    const std::vector<std::pair<int, int>> reportedToUsed = {
        {0, 60}, {-1, 60}, {1, 60}, {5000, 60}, {60, 60}, {75, 75}, {144, 144}, {24, 24}};
    for (const auto& [reported, used] : reportedToUsed) {
        EXPECT_EQ(FramePacer(reported).Hz(), used) << reported;
        EXPECT_EQ(FramePacer::RateFor(reported), used) << reported;
    }
}

// At 50 Hz a frame lasts 20 ms. Each row: when the frame's work ends (ms from the first
// frame's end) and how long it must then wait; the next row starts where the wait ended
// plus that frame's work.
TEST(FramePacer, WaitsOutEachPeriodAndStartsAfreshAfterAnOverrun) {
    struct Step {
        double endMs;
        double waitMs;
    };
    const std::vector<Step> steps = {
        {0.0, 0.0},     // the first frame only starts the count
        {5.0, 15.0},    // quick work: wait to 20
        {22.0, 18.0},   // woke at 20 and worked 2 ms: wait to 40
        {41.5, 18.5},   // woke 1.5 ms late: the next deadline stays at 60
        {95.0, 0.0},    // a long frame: no wait, and no rush of short frames after it
        {100.0, 15.0},  // counted from 95: the deadline is 115, then 135
        {135.0, 0.0},   // ends right on its deadline: nothing left to wait
        {140.0, 15.0},  // and the next deadline is 155
    };
    FramePacer pacer(50);
    const Clock::time_point start{};
    for (const Step& step : steps) {
        const auto at = start + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double, std::milli>(step.endMs));
        const double waited = std::chrono::duration<double, std::milli>(pacer.WaitAt(at)).count();
        EXPECT_NEAR(waited, step.waitMs, 1e-3) << "frame ending at " << step.endMs;
    }
}

}  // namespace
}  // namespace orbrace
