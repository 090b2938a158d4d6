#pragma once

#include "modes/ModeData.h"

namespace orbrace {

// A single race of all the scene's orbs, driven as the player selection says.
class QuickRaceData final : public ModeData {
public:
    QuickRaceData* AsQuickRace() override { return this; }

    // The selection was confirmed on another track's scene: the next race scene starts its
    // race with the stored choices instead of showing the selection again.
    bool startWithStoredChoices = false;
};

}  // namespace orbrace
