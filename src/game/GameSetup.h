#pragma once

#include <optional>
#include <string>

#include "platform/core/ModeOption.h"

namespace orbrace {

class ComponentRegistry;

// The game's components, mode handling and first scene, for the app and for tests.
class GameSetup {
public:
    static void RegisterComponents(ComponentRegistry& registry);
    // --mode: makes the current mode record (the race scene reads it).
    static void ApplyMode(const ModeOption& mode);
    static std::string FirstScene(const std::optional<ModeOption>& mode);
};

}  // namespace orbrace
