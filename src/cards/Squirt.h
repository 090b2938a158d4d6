#pragma once

#include "track/SegmentEffect.h"

namespace orbrace {

// Water on the segment: tints it blue. The speed-up of the orbs entering the segment comes
// from the segment's card type, not from this component.
class Squirt final : public SegmentEffect {
public:
    static void Reflect(TypeBuilder<Squirt>& t);

    void Activate() override;
};

}  // namespace orbrace
