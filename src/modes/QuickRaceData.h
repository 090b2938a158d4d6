#pragma once

#include "modes/ModeData.h"

namespace orbrace {

// A single race of all the scene's orbs, driven as the player selection says.
class QuickRaceData final : public ModeData {
public:
    QuickRaceData* AsQuickRace() override { return this; }
};

}  // namespace orbrace
