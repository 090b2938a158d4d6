#pragma once

#include <functional>

#include "platform/core/ObjectTemplate.h"

namespace orbrace {

enum class CardType;
class Orb;

// What the race manager hands each orb it races, so that the orb never looks for the race
// itself. An orb that is handed nothing rolls on the menu's endless track.
struct OrbRaceLinks {
    // Shown where the orb teleports from and to; may be empty.
    TemplateRef teleportEffect;
    // Carries out a card of the orb's computer player.
    std::function<void(CardType)> playComputerCard;
    // The orb was pressed (the marathon's choice of orb).
    std::function<void(Orb&)> onPicked;
};

}  // namespace orbrace
