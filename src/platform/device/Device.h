#pragma once

#include <string>

namespace orbrace {

// The application and the device it runs on.
class Device {
public:
    // Screen sleep time-outs in seconds, or one of these.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    // The application's version string, "MAJOR.MINOR.PATCH".
    static std::string Version();
    // True in development (debug) builds.
    static bool IsDevelopmentBuild();
    // Asks the engine to finish the current frame and quit; nothing happens without one.
    static void Quit();

    // What the screen does while nobody touches it; the window backend reads it.
    static int SleepTimeout();
    static void SetSleepTimeout(int seconds);
};

}  // namespace orbrace
