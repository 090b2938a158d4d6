#pragma once

#include "online/LobbyMessages.h"
#include "race_types/PlayerType.h"

namespace orbrace::lobby {

// Who races on a lobby panel, as the race scene's player selection knows racers.
struct PanelRacer {
    // Open panels race as easy computer players. A player's orb takes the keyboard only on the
    // machine the player sits at; elsewhere it is driven by what arrives over the network (a
    // handler that answers no device).
    static PlayerType TypeOf(PanelKind kind, bool playsOnThisMachine);
};

}  // namespace orbrace::lobby
