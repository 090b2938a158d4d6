#pragma once

#include <optional>
#include <string>
#include <vector>

#include "replay/Replay.h"

namespace orbrace {

// `orbrace --replay FILE --headless`: the recorded race run again through the frame loop
// with its recorded inputs, and checked against the recording. The log says "Replay
// matches: ..." (exit 0), or in one error line where the race first went another way
// (exit 1).
class ReplayCommand {
public:
    // Whether the command line asks for a replay.
    static bool Wanted(const std::vector<std::string>& arguments);
    static int Main(const std::string& executable, const std::vector<std::string>& arguments);

    // How far apart an orb may be from its recorded position (metres, any axis).
    static constexpr float POSITION_TOLERANCE = 1e-4f;
    // Empty when `played` is the race `recorded` holds; else where it first differs.
    static std::optional<std::string> FirstDifference(const Replay& recorded, const Replay& played);
};

}  // namespace orbrace
