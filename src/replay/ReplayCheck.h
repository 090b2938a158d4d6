#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "replay/Replay.h"

namespace orbrace {

// Whether a race played again from its replay was the recorded race, and the one line that
// says so, the same for a headless and a windowed playback.
class ReplayCheck {
public:
    // How far apart an orb may be from its recorded position (metres, any axis).
    static constexpr float POSITION_TOLERANCE = 1e-4f;

    // Empty when `played` is the race `recorded` holds; else where it first differs.
    static std::optional<std::string> FirstDifference(const Replay& recorded, const Replay& played);
    // "Player 3 won in 64.4993s", as the race's own log line prints the race clock.
    static std::string Winning(uint8_t winner, double seconds);
    // "Replay matches: Player 3 won in 64.4993s!" for `recorded`.
    static std::string MatchLine(const Replay& recorded);
    // "Replay FILE diverged at physics step ...".
    static std::string DivergedLine(const std::string& file, const std::string& difference);
};

}  // namespace orbrace
