/*
 * Tracks which orbs are inside a piece of track and runs a timed card effect on it. Trigger events
 * maintain the list of orbs inside and each orb's current and last segment, which the orb's
 * teleport relies on. ApplyEffect stores the card type and end time and switches on the matching
 * effect object collected in Awake; Update ends the effect once that time has passed.
 */
#include "track/Segment.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "track/Orb.h"
#include "track/SegmentEffect.h"
#include "util/AutoColorizer.h"

namespace orbrace {

void Segment::Reflect(TypeBuilder<Segment>& t) {
    t.Field("earthquakePlatformArray", &Segment::earthquakePlatformArray);
}

void Segment::Awake() {
    effectPerCard.clear();
    for (SegmentEffect* effect : GetComponentsInChildren<SegmentEffect>(true)) {
        // emplace keeps the first effect found for a card type; a duplicate is logged and never
        // used by this segment.
        if (!effectPerCard.emplace(effect->cardType, Ref<SegmentEffect>(effect)).second) {
            Log::Error("Segment \"{}\" has two effects for the card type {}",
                       GetGameObject().Name(), EnumName(effect->cardType));
        }
    }
}

SegmentEffect* Segment::EffectFor(CardType type) const {
    const auto found = effectPerCard.find(type);
    return found == effectPerCard.end() ? nullptr : found->second.Get();
}

void Segment::OnTriggerEnter(Collider& other) {
    Orb* orb = Orb::FromCollider(other);
    if (orb == nullptr) {
        return;
    }
    playerInsideList.emplace_back(orb);
    // If the orb has already left its previous segment, OnTriggerExit has recorded that one and
    // cleared currentSegment, so lastSegment must not be overwritten with an empty reference.
    if (orb->currentSegment) {
        orb->lastSegment = orb->currentSegment;
    }
    orb->currentSegment = Ref<Segment>(this);
    ApplyInOrbEffect(*orb);
}

void Segment::OnTriggerExit(Collider& other) {
    Orb* orb = Orb::FromCollider(other);
    if (orb == nullptr) {
        return;
    }
    // Removes a single entry, matching the single one added per enter event.
    const auto found = std::find(playerInsideList.begin(), playerInsideList.end(), orb);
    if (found != playerInsideList.end()) {
        playerInsideList.erase(found);
    }
    // Volumes may overlap: an orb going from A to B can enter B before it leaves A. B is then
    // current, and the late exit from A must not clear it.
    if (orb->currentSegment == this) {
        orb->lastSegment = Ref<Segment>(this);
        orb->currentSegment.Reset();
    }
}

void Segment::ApplyInOrbEffect(Orb& orb) const {
    if (cardType != CardType::Squirt || !orb.rigidBody) {
        return;
    }
    // A speed of 10 becomes 13 for a water orb and 14 for the others.
    const float factor = orb.element == Element::Water ? 1.3f : 1.4f;
    orb.rigidBody->SetVelocity(orb.rigidBody->Velocity() * factor);
}

void Segment::ApplyEffect(CardType newCardType) {
    // The push for orbs already inside follows the effect being replaced.
    const std::vector<Ref<Orb>> inside = playerInsideList;
    for (const Ref<Orb>& orb : inside) {
        if (orb) {
            ApplyInOrbEffect(*orb);
        }
    }
    cardType = newCardType;
    cardEffectEndTime = Time::time() + CARD_EFFECT_DURATION;
    if (SegmentEffect* effect = EffectFor(newCardType)) {
        DeactivateEffects();
        effect->Activate();
    }
}

void Segment::Update() {
    // Zero means that no effect is running. An effect applied at time 30 ends in the first update
    // after time 40.
    if (cardEffectEndTime != 0.0f && cardEffectEndTime < Time::time()) {
        RemoveCardEffect();
    }
}

void Segment::RemoveCardEffect() {
    DeactivateEffects();
    ApplyColor(glm::vec4(1.0f));
    // Back to zero, so that Update does not repeat the removal every frame.
    cardEffectEndTime = 0.0f;
    cardType = CardType::None;
}

void Segment::DeactivateEffects() {
    for (const auto& [type, effect] : effectPerCard) {
        // The squirt acts through the card type alone; its object stays as it is.
        if (type != CardType::Squirt && effect) {
            effect->Deactivate();
        }
    }
}

void Segment::ApplyColor(const glm::vec4& color) {
    const auto sameColor = [](const glm::vec4& a, const glm::vec4& b) {
        return glm::length(a - b) < 0.00001f;
    };
    AutoColorizer* present = GetComponentInChildren<AutoColorizer>(true);
    if (present == nullptr) {
        if (sameColor(color, glm::vec4(1.0f))) {
            return;
        }
    } else {
        // A tint already heading for this colour carries on undisturbed.
        if (sameColor(present->definedColor, color)) {
            return;
        }
        // Removed immediately, so the old and the new colorizer never pull towards different
        // colours together.
        DestroyImmediate(present);
    }
    AutoColorizer& colorizer = GetGameObject().AddComponent<AutoColorizer>();
    colorizer.definedColor = color;
    colorizer.totalTime = 1.5f;
}

}  // namespace orbrace
