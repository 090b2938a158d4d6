#pragma once

#include <optional>
#include <string>
#include <vector>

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
    // --track: the track of quick races; why the name is refused, if it is.
    static std::optional<std::string> ApplyTrack(const std::string& name);
    // `orbrace --list-tracks`: the track names, one a line.
    static int ListTracks(const std::string& executable, const std::vector<std::string>& arguments);
};

}  // namespace orbrace
