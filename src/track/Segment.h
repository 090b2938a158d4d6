#pragma once

#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "race_types/CardType.h"

namespace orbrace {

class Orb;
class SegmentEffect;

// A piece of the track with a trigger volume: it keeps the orbs' current and last segments
// and hosts a played card's effect for CARD_EFFECT_DURATION seconds of game time.
class Segment final : public Component {
public:
    static void Reflect(TypeBuilder<Segment>& t);

    // Platforms that the earthquake shakes.
    std::vector<Ref<Transform>> earthquakePlatformArray;
    // The active card effect; None when there is none.
    CardType cardType = CardType::None;

    // Sets a played card's effect; replaces the one running and restarts the duration.
    void ApplyEffect(CardType newCardType);
    // Tints the segment towards `color` (1.5 s time constant); white removes a tint.
    void ApplyColor(const glm::vec4& color);

    // Seconds of game time since the scene was loaded; 0 when no effect is active.
    float CardEffectEndTime() const { return cardEffectEndTime; }
    const std::vector<Ref<Orb>>& PlayerInsideList() const { return playerInsideList; }
    SegmentEffect* EffectFor(CardType type) const;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static constexpr float CARD_EFFECT_DURATION = 10.0f;

private:
    void ApplyInOrbEffect(Orb& orb) const;
    void RemoveCardEffect();
    void DeactivateEffects();

    std::map<CardType, Ref<SegmentEffect>> effectPerCard;
    std::vector<Ref<Orb>> playerInsideList;
    float cardEffectEndTime = 0.0f;
};

}  // namespace orbrace
