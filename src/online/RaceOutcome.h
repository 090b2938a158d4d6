#pragma once

#include <array>
#include <string>

#include "online/LobbyMessages.h"

namespace orbrace {

// How an online race ended, in the words the host and every client log it with.
class RaceOutcome {
public:
    // The lobby's panels as they were when the race started name the winner.
    static std::string Describe(const lobby::RaceStart& start,
                                const std::array<lobby::Panel, lobby::PANELS>& panels,
                                const lobby::RaceEnd& end);
};

}  // namespace orbrace
