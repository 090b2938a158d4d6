/*
 * Picks the race scene by handing Tracks a marathon's level, or 0 for no mode or another kind.
 */
#include "modes/ModeData.h"

#include "modes/MarathonData.h"
#include "race_types/Tracks.h"

namespace orbrace {

std::unique_ptr<ModeData> ModeData::current;

std::string ModeData::RaceScene(ModeData* mode) {
    const MarathonData* marathon = mode != nullptr ? mode->AsMarathon() : nullptr;
    return Tracks::RaceScene(marathon != nullptr ? marathon->level : 0);
}

}  // namespace orbrace
