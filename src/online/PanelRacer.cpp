/*
 * Maps a panel's kind to a player type; the machine matters only for PanelKind::Player, and a
 * value the switch does not name falls to the easy computer player.
 */
#include "online/PanelRacer.h"

namespace orbrace::lobby {

PlayerType PanelRacer::TypeOf(PanelKind kind, bool playsOnThisMachine) {
    switch (kind) {
        case PanelKind::Player:
            return playsOnThisMachine ? PlayerType::Keyboard : PlayerType::Click;
        case PanelKind::ComputerNormal:
            return PlayerType::CPUNormal;
        case PanelKind::ComputerHard:
            return PlayerType::CPUHard;
        case PanelKind::ComputerEasy:
        case PanelKind::Open:
        default:
            return PlayerType::CPUEasy;
    }
}

}  // namespace orbrace::lobby
