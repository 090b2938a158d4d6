#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/AppOptions.h"
#include "platform/core/FrameDriver.h"

namespace orbrace {

class ComponentRegistry;
class Engine;

// What the game adds to the engine layer.
struct GameHooks {
    std::function<void(ComponentRegistry&)> registerComponents;
    // Applies --mode before the first scene loads.
    std::function<void(const ModeOption&)> applyMode;
    // Applies --track; returns why the name is refused (a usage error), if it is.
    std::function<std::optional<std::string>(const std::string&)> applyTrack;
    // The scene to start with when --scene is not given; --mode may choose another.
    std::function<std::string(const std::optional<ModeOption>&)> firstScene;
    // Runs the frames from the start instead of a first scene (it loads its own scenes).
    std::function<std::unique_ptr<FrameDriver>()> frameDriver;
    // Commands of their own: "orbrace NAME ARGS..." runs the entry with the executable's path
    // and ARGS, and exits with what it returns.
    std::map<std::string, std::function<int(const std::string&, const std::vector<std::string>&)>>
        subcommands;
};

// The main loop: sets up the log, the random generator, the preference store and the
// engine with its services, loads the first scene and runs frames until the game quits.
class App {
public:
    static int Run(const AppOptions& options, const GameHooks& hooks);
    // The executable's entry: a subcommand when the first argument names one, otherwise the
    // command line is parsed and the game runs.
    static int Main(int argc, char** argv, const GameHooks& hooks);
};

}  // namespace orbrace
