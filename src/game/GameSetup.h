#pragma once

#include "platform/app/App.h"

namespace orbrace {

// The game's components, mode handling and first scene, for the app and for tests.
class GameSetup {
public:
    static GameHooks Hooks();
    static void RegisterComponents(ComponentRegistry& registry);
};

}  // namespace orbrace
