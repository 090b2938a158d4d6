#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "race_types/PlayerType.h"
#include "replay/Replay.h"

namespace orbrace {

class GameManager;
class Orb;
class ReplayInputSource;

// How a race records itself for its replay: the source that notes its inputs and frames, the
// replay built from it, and the player's last replay kept on disk.
class RaceRecorder {
public:
    // What the race manager notes as the race starts.
    struct RaceStart {
        uint64_t seed = 0;
        // The scene's frame the race started on.
        uint32_t confirmFrame = 0;
        // In panel order.
        std::vector<PlayerType> racers;
    };

    static Ref<ReplayInputSource> AttachInputs(GameManager& race);
    // The race as it ran so far, with `winner` as its winner.
    static Replay Recording(const GameManager& race, const RaceStart& start, const Orb* winner);
    // The player's races keep their replay as the last one; a failed write is a warning.
    static void Keep(const GameManager& race, const RaceStart& start, const Orb& winnerOrb);
};

}  // namespace orbrace
