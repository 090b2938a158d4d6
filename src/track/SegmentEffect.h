#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "race_types/CardType.h"
#include "track/OrbLookup.h"

namespace orbrace {

class Segment;

// The visible part of a card effect on a track segment, one per card type, on an object in
// the segment's hierarchy. The segment switches it on when a card of its type is played there
// and off when the effect ends.
class SegmentEffect : public Component {
public:
    void Awake() override;
    // Shows the effect's object and plays its sound.
    virtual void Activate();
    virtual void Deactivate();

    CardType cardType{};
    // The race's orbs, handed over by the race manager; empty on the menu's track.
    OrbLookup orbs;

protected:
    // The fields every effect reads from the scene.
    template <class T>
    static void ReflectBase(TypeBuilder<T>& t) {
        t.Field("cardType", &SegmentEffect::cardType)
            .Field("activationSfx", &SegmentEffect::activationSfx);
    }
    // The segment on this object or its nearest parent (found again if missing).
    Segment* GetSegment();

    Ref<Segment> segment;
    Ref<AudioSource> activationSfx;
};

}  // namespace orbrace
