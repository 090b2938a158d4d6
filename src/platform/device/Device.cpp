/*
 * Answers version and build kind from compile-time macros, passes quit requests to the current
 * engine, and shares one sleep time-out between its getter and setter.
 */
#include "platform/device/Device.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace orbrace {

namespace {

int& SleepTimeoutSlot() {
    // Process-wide like the device setting it stands for.
    static int timeout = Device::SystemSetting;
    return timeout;
}

}  // namespace

std::string Device::Version() {
    return ORBRACE_VERSION;
}

bool Device::IsDevelopmentBuild() {
#ifdef ORBRACE_DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

void Device::Quit() {
    if (!Engine::HasCurrent()) {
        Log::Warning("Quit asked with no engine running");
        return;
    }
    Engine::Current().RequestQuit();
}

int Device::SleepTimeout() {
    return SleepTimeoutSlot();
}

void Device::SetSleepTimeout(int seconds) {
    // Stored as given, negative values included, because -1 and -2 are settings of their own.
    SleepTimeoutSlot() = seconds;
}

}  // namespace orbrace
