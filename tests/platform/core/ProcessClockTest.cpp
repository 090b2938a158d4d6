#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/ProcessClock.h"

namespace orbrace {
namespace {

double ProcessorMilliseconds() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
}

// The start-up figure is the time a player waits: it goes on while the process sleeps,
// which processor time does not, and it counts from before main (the loader's work too).
TEST(ProcessClock, CountsWallTimeFromTheProcessStart) {
    const double before = ProcessClock::MillisecondsSinceStart();
    const double cpuBefore = ProcessorMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const double after = ProcessClock::MillisecondsSinceStart();
    EXPECT_GE(after - before, 50.0);
    EXPECT_LT(ProcessorMilliseconds() - cpuBefore, 50.0);
    EXPECT_GT(before, 0.0);
}

}  // namespace
}  // namespace orbrace
