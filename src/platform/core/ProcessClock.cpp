#include "platform/core/ProcessClock.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include <time.h>
#include <unistd.h>

namespace orbrace {

namespace {

// Static initialisation runs before main but after the dynamic loader: the fallback where
// the kernel does not say when the process began.
const auto LOADED = std::chrono::steady_clock::now();

// The process's start in seconds after boot, from /proc/self/stat (field 22, in clock
// ticks); a negative value when it cannot be read.
double StartAfterBootSeconds() {
    std::ifstream in("/proc/self/stat");
    std::string stat;
    std::getline(in, stat);
    // The command name (field 2) may hold spaces; the fields after it are plain numbers.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return -1.0;
    }
    std::string field;
    std::istringstream rest(stat.substr(close + 2));
    for (int index = 3; index <= 22 && rest >> field; ++index) {
        if (index == 22) {
            return std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
        }
    }
    return -1.0;
}

}  // namespace

double ProcessClock::MillisecondsSinceStart() {
    static const double START = StartAfterBootSeconds();
    timespec now{};
    if (START >= 0.0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        const double seconds =
            static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
        return (seconds - START) * 1e3;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - LOADED)
        .count();
}

}  // namespace orbrace
