#pragma once

#include <functional>
#include <string>

#include "platform/app/AppOptions.h"

namespace orbrace {

class ComponentRegistry;
class Engine;

// What the game adds to the engine layer.
struct GameHooks {
    std::function<void(ComponentRegistry&)> registerComponents;
    // Applies --mode before the first scene loads.
    std::function<void(const ModeOption&)> applyMode;
    // The scene to start with when --scene is not given; --mode may choose another.
    std::function<std::string(const AppOptions&)> firstScene;
};

// The main loop: sets up the log, the random generator, the preference store and the
// engine with its services, loads the first scene and runs frames until the game quits.
class App {
public:
    static int Run(const AppOptions& options, const GameHooks& hooks);
};

}  // namespace orbrace
