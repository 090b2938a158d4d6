/*
 * Turns a played card into its effect on the race. ExecuteCardEffect branches on the card type: an
 * explosion goes straight to the Fire orb, while the other three types find their element's orb
 * and pass the card type on to the segment that orb is on. The card object is removed only after
 * the effect was applied, so a play that finds no orb or no segment leaves it alone. Orbs are
 * looked up through the GameManager at each play, not kept here.
 */
#include "cards/CardHandler.h"

#include "cards/Card.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "race/CardType.h"
#include "race/Element.h"
#include "race/GameManager.h"
#include "race/Orb.h"
#include "race/Segment.h"
#include "race_ui/CanvasController.h"

namespace orbrace {

void CardHandler::Reflect(RecordBuilder<CardHandler>& t) {
    t.Field("explosionTemplate", &CardHandler::explosionTemplate);
}

// Card types outside the four cases give None. ExecuteCardEffect names Element::Fire itself for
// Explode, so a change to that pairing has to be made in both places.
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
            GameManager* manager = GameManager::I();
            Orb* fireOrb = manager != nullptr ? manager->GetOrb(Element::Fire) : nullptr;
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
            // The effect call stands first in the condition, so it also runs when `card` is null;
            // with the operands swapped, a computer player's card would do nothing.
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
    const Transform& origin = selectedOrb.GetTransform();
    const glm::vec3 center = origin.Position();
    // Pushed once per collider: an orb with two colliders in the sphere gets two pushes.
    for (Collider* collider : Physics::OverlapSphere(center, EXPLOSION_RADIUS, true)) {
        Orb* orb = Orb::FromCollider(*collider);
        if (orb == nullptr || orb == &selectedOrb || !orb->rigidBody) {
            continue;
        }
        // Centre and radius are the same as in the overlap search, so the push fades out where the
        // search ends.
        orb->rigidBody->AddExplosionForce(EXPLOSION_FORCE, center, EXPLOSION_RADIUS, 0.0f,
                                          ForceMode::Force);
    }
    if (explosionTemplate) {
        GameObject& explosion = selectedOrb.GetGameObject().GetScene().Instantiate(
            *explosionTemplate, center, origin.Rotation());
        Destroy(&explosion, EXPLOSION_LIFETIME);
    } else {
        Log::Warning("CardHandler: no explosionTemplate set, the explosion is not shown");
    }
    return true;
}

bool CardHandler::ApplySegmentEffect(CardType cardType, bool isCPU) {
    GameManager* manager = GameManager::I();
    Orb* orb = manager != nullptr ? manager->GetOrb(GetElement(cardType)) : nullptr;
    return ApplySegmentEffect(cardType, isCPU, orb);
}

bool CardHandler::ApplySegmentEffect(CardType cardType, bool isCPU, Orb* orb) {
    if (orb == nullptr) {
        Log::Warning("No orb of element {} in the race for the card {}",
                     EnumName(GetElement(cardType)), EnumName(cardType));
        return false;
    }
    Segment* segment = orb->currentSegment.Get();
    // An orb without a current segment gives the effect no place to go. Returning false makes
    // ExecuteCardEffect keep the card, so a human can try again later.
    if (segment == nullptr) {
        if (!isCPU) {
            GameManager* manager = GameManager::I();
            if (manager != nullptr && manager->canvasController) {
                manager->canvasController->DisplayOfftrackAlert();
            }
        }
        return false;
    }
    segment->ApplyEffect(cardType);
    return true;
}

}  // namespace orbrace
