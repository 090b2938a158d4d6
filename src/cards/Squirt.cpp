/*
 * Runs the base activation, then colours the segment that hosts the effect; with no host segment,
 * no tint is applied.
 */
#include "cards/Squirt.h"

#include "track/Segment.h"

namespace orbrace {

namespace {
// (208, 208, 255) in 8-bit channels, opaque.
constexpr glm::vec4 SQUIRT_TINT{208.0f / 255.0f, 208.0f / 255.0f, 1.0f, 1.0f};
}  // namespace

void Squirt::Reflect(TypeBuilder<Squirt>& t) {
    ReflectBase(t);
}

void Squirt::Activate() {
    SegmentEffect::Activate();
    if (Segment* host = GetSegment()) {
        host->ApplyColor(SQUIRT_TINT);
    }
}

}  // namespace orbrace
