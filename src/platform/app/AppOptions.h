#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/ModeOption.h"
#include "platform/setup/PlatformOptions.h"

namespace orbrace {

// Everything the command line can set.
struct AppOptions {
    // Headless or not, the window and presentation, the volume.
    PlatformOptions platform;
    std::string scene;  // empty: the game's first scene
    std::optional<ModeOption> mode;
    // --track as given (the game checks the name); empty when not given.
    std::string track;
    std::optional<uint64_t> seed;
    std::optional<long> frames;
    std::string prefsPath;
    std::string logLevel = "info";
    // Empty: the default log file for a windowed game, none for a headless run.
    std::string logFile;
    // Given on the command line: these win over the stored settings for this run.
    bool windowGiven = false;
    bool fullscreenGiven = false;
    bool qualityGiven = false;
    // The executable's path, to find the assets next to it.
    std::string executable;
};

}  // namespace orbrace
