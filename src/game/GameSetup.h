#pragma once

#include <string>

#include "platform/app/App.h"

namespace orbrace {

// The game's components, mode handling and first scene, for the app and for tests.
class GameSetup {
public:
    static GameHooks Hooks();
    static void RegisterComponents(ComponentRegistry& registry);
    // --mode: makes the current mode record (the race scene reads it).
    static void ApplyMode(const ModeOption& mode);
    static std::string FirstScene(const AppOptions& options);
};

}  // namespace orbrace
