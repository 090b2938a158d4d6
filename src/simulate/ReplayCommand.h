#pragma once

#include <string>
#include <vector>

#include "platform/app/App.h"
#include "replay/Replay.h"

namespace orbrace {

// `orbrace --replay FILE [--headless]`: the recorded race run again through the frame loop
// with its recorded inputs, and checked against the recording, in the window (with the
// replay's bar) or headless. The log says "Replay matches: ..." (exit 0), or in one error
// line where the race first went another way (exit 1).
class ReplayCommand {
public:
    // Whether the command line asks for a replay.
    static bool Wanted(const std::vector<std::string>& arguments);
    // `hooks`: the game's, for the windowed playback.
    static int Main(const std::string& executable, const std::vector<std::string>& arguments,
                    GameHooks hooks);

private:
    static int InWindow(const std::string& executable, const std::string& file,
                        const Replay& recorded, GameHooks hooks);
};

}  // namespace orbrace
