/*
 * Switches a card effect's object on and off, restarting its particles and sound on each
 * activation, and gives derived effects access to the segment they belong to.
 */
#include "track/SegmentEffect.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "race_types/CardType.h"
#include "track/Segment.h"

namespace orbrace {

void SegmentEffect::Awake() {
    segment = Ref<Segment>(GetComponentInParent<Segment>(true));
}

Segment* SegmentEffect::GetSegment() {
    // Repeats the search from Awake while the reference is empty.
    if (!segment) {
        segment = Ref<Segment>(GetComponentInParent<Segment>(true));
    }
    return segment.Get();
}

void SegmentEffect::Activate() {
    GetGameObject().SetActive(true);
    // Particles start afresh with every card, also on an object that was already active.
    for (ParticleSystem* particles : GetComponentsInChildren<ParticleSystem>()) {
        particles->Play();
    }
    // The sound is optional.
    if (activationSfx) {
        activationSfx->Play();
    }
}

void SegmentEffect::Deactivate() {
    GetGameObject().SetActive(false);
}

}  // namespace orbrace
