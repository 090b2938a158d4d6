#pragma once

#include <cstdint>
#include <vector>
#include "platform/core/Ref.h"

#include "track/OrbLookup.h"
#include "util/TemplateReference.h"

namespace orbrace {

class CardZone;
class GameManager;
class Orb;
class RaceControl;
enum class CardType : int32_t;

// What the race manager hands down when it builds a race, so that nothing below it looks the
// race up: the orbs to the card handler and the effects, the race to its screens, the race's
// links to each orb and a hand to each human. Every handle it gives is weak.
class RaceWiring {
public:
    static OrbLookup Orbs(const GameManager& race);
    static void TakeIntoRace(GameManager& race, Orb& orb);
    static void GiveHand(GameManager& race, Orb& orb, CardZone& zone);
    // The card handler and every card effect of the scene: the orbs and the off-track alert.
    static void WireCards(GameManager& race);
    // Every screen of the race scene (canvas, camera, HUD, menus).
    static void WireScreens(GameManager& race);
    // Every screen of the race scene to `race`, a race shown rather than run here.
    static void WireScreensTo(const Ref<RaceControl>& race);
    // A race that runs elsewhere: the orbs stand at the start and the manager stays out of it
    // (the race's view takes the scene over). False for a race run here.
    static bool OnlyShows(GameManager& race);
    // Shows a card's effect as the race scene's card handler carries it out, on `orbs` (the
    // racers of a race shown here); nothing without a race manager.
    static void ShowCardEffect(CardType type, const OrbLookup& orbs);
    // The cards the race scene deals; none without a race manager.
    static std::vector<TemplateReference> CardTemplates();
};

}  // namespace orbrace
