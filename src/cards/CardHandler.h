#pragma once

#include "platform/core/FieldCodec.h"
#include "platform/core/ObjectTemplate.h"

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
    // World units around the Fire orb.
    static constexpr float EXPLOSION_RADIUS = 7.0f;
    // Newtons at the centre, for one physics step, falling to 0 at the radius.
    static constexpr float EXPLOSION_FORCE = 700.0f;
    // Seconds of game time the explosion's effect object lives.
    static constexpr float EXPLOSION_LIFETIME = 5.0f;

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
};

}  // namespace orbrace
