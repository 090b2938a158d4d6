#pragma once

#include <functional>

#include "cards/Explosion.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/ObjectTemplate.h"
#include "track/OrbLookup.h"

namespace orbrace {

enum class CardType;
enum class Element;
class Card;
class Orb;

// Carries out played cards, from human hands and computer players alike: each card type sets
// off its effect at the orb of its element, whoever played it. A plain record held by the race
// manager (its field `cardHandler`), read from the scene as a nested object:
//   "cardHandler": {"explosionTemplate": "EffectExplosion"}
class CardHandler {
public:
    static constexpr float EXPLOSION_RADIUS = Explosion::RADIUS;
    static constexpr float EXPLOSION_FORCE = Explosion::FORCE;
    static constexpr float EXPLOSION_LIFETIME = Explosion::LIFETIME;

    static void Reflect(RecordBuilder<CardHandler>& t);

    // `card` is the played card, or nullptr for a computer player (`isCPU`). A card goes only
    // when its effect took place.
    void ExecuteCardEffect(Card* card, CardType cardType, bool isCPU);
    // Pushes every other orb near `selectedOrb` away and shows the explosion; always true.
    bool ApplyExplosionEffect(Orb& selectedOrb);
    // Sets the effect on the segment under the element's orb; false when that orb is off the
    // track (a human then sees the off-track alert).
    bool ApplySegmentEffect(CardType cardType, bool isCPU);
    bool ApplySegmentEffect(CardType cardType, bool isCPU, Orb* orb);
    static Element GetElement(CardType cardType);

    TemplateRef explosionTemplate;
    // Handed over by the race manager: the racing orbs, and where a human learns that the
    // card's orb is off the track.
    OrbLookup orbs;
    std::function<void()> showOfftrackAlert;
};

}  // namespace orbrace
