#pragma once

#include "modes/ModeData.h"

namespace orbrace {

// A race another machine runs (an online race's host): the race scene only shows it, so
// nothing of the race is decided here.
class FollowedRaceData final : public ModeData {
public:
    bool RunsElsewhere() const override { return true; }
};

}  // namespace orbrace
