/*
 * Holds the switching on and off that the segment effects share. Subclasses call Activate first
 * and then add their own part, reaching the segment through GetSegment.
 */
#include "cards/SegmentEffect.h"

#include "cards/Cyclone.h"
#include "cards/Earthquake.h"
#include "cards/Squirt.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "race/CardType.h"
#include "race/Segment.h"

namespace orbrace {

template <class T>
void SegmentEffect::ReflectBase(TypeBuilder<T>& t) {
    t.Field("cardType", &SegmentEffect::cardType)
        .Field("activationSfx", &SegmentEffect::activationSfx);
}
// The template body is visible only in this source file, so it is instantiated here for each
// effect class. A new effect that calls ReflectBase needs its own line, or it will not link.
template void SegmentEffect::ReflectBase(TypeBuilder<Squirt>& t);
template void SegmentEffect::ReflectBase(TypeBuilder<Cyclone>& t);
template void SegmentEffect::ReflectBase(TypeBuilder<Earthquake>& t);

void SegmentEffect::Awake() {
    segment = Ref<Segment>(GetComponentInParent<Segment>(true));
}

Segment* SegmentEffect::GetSegment() {
    // Covers a call that comes before Awake has stored the segment.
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
    if (activationSfx) {
        activationSfx->Play();
    }
}

void SegmentEffect::Deactivate() {
    GetGameObject().SetActive(false);
}

}  // namespace orbrace
