/*
 * Turns a played card into its effect. ExecuteCardEffect is the entry: the explosion goes straight
 * to the Fire orb, while the other effects pass through ApplySegmentEffect to the segment under
 * their element's orb. A missing orb or segment ends the attempt before Remove is called, so the
 * card stays in the hand.
 */
#include "cards/CardHandler.h"

#include "cards/Card.h"
#include "platform/log/Log.h"
#include "race_types/CardType.h"
#include "race_types/Element.h"
#include "track/Orb.h"
#include "track/Segment.h"

namespace orbrace {

void CardHandler::Reflect(RecordBuilder<CardHandler>& t) {
    t.Field("explosionTemplate", &CardHandler::explosionTemplate);
}

// Card types outside the four cases give None. ExecuteCardEffect stops those before any orb is
// looked up.
Element CardHandler::GetElement(CardType cardType) {
    switch (cardType) {
        case CardType::Explode:
            return Element::Fire;
        case CardType::Squirt:
            return Element::Water;
        case CardType::Cyclone:
            return Element::Air;
        case CardType::Earthquake:
            return Element::Earth;
        default:
            return Element::None;
    }
}

void CardHandler::ExecuteCardEffect(Card* card, CardType cardType, bool isCPU) {
    switch (cardType) {
        case CardType::Explode: {
            Orb* fireOrb = orbs.GetOrb(Element::Fire);
            if (fireOrb == nullptr) {
                Log::Warning("No Fire orb in the race: the explosion card has nowhere to go");
                return;
            }
            ApplyExplosionEffect(*fireOrb);
            if (card != nullptr) {
                card->Remove();
            }
            return;
        }
        case CardType::Squirt:
        case CardType::Cyclone:
        case CardType::Earthquake:
            // The order of the condition matters: the effect has to run for a computer player as
            // well, whose `card` is null. Testing `card` first would skip it.
            if (ApplySegmentEffect(cardType, isCPU) && card != nullptr) {
                card->Remove();
            }
            return;
        default:
            Log::Info("Card without effect={}", EnumName(cardType));
            return;
    }
}

bool CardHandler::ApplyExplosionEffect(Orb& selectedOrb) {
    Explosion::Apply(selectedOrb, explosionTemplate);
    return true;
}

bool CardHandler::ApplySegmentEffect(CardType cardType, bool isCPU) {
    return ApplySegmentEffect(cardType, isCPU, orbs.GetOrb(GetElement(cardType)));
}

bool CardHandler::ApplySegmentEffect(CardType cardType, bool isCPU, Orb* orb) {
    if (orb == nullptr) {
        Log::Warning("No orb of element {} in the race for the card {}",
                     EnumName(GetElement(cardType)), EnumName(cardType));
        return false;
    }
    Segment* segment = orb->currentSegment.Get();
    if (segment == nullptr) {
        // Calling an empty std::function throws, so an alert that was not handed over is skipped.
        // The result is false either way.
        if (!isCPU && showOfftrackAlert) {
            showOfftrackAlert();
        }
        return false;
    }
    segment->ApplyEffect(cardType);
    return true;
}

}  // namespace orbrace
