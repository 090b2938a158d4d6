#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orbrace {

// The race mode chosen on the command line.
struct ModeOption {
    enum class Kind { Quick, Marathon };
    Kind kind = Kind::Quick;
    int level = 1;
    // Element name ("Fire", "Water", "Earth", "Air"); empty when not given.
    std::string element;
};

// Everything the command line can set.
struct AppOptions {
    bool headless = false;
    std::string scene;  // empty: the game's first scene
    std::optional<ModeOption> mode;
    std::optional<uint64_t> seed;
    std::optional<long> frames;
    std::string prefsPath;
    std::string logLevel = "info";
    // Empty: the default log file for a windowed game, none for a headless run.
    std::string logFile;
    // Window and presentation.
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    std::string screenshotPath;
    long screenshotFrame = -1;
    int volume = 100;
    // The executable's path, to find the assets next to it.
    std::string executable;
};

}  // namespace orbrace
