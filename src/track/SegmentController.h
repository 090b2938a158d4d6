#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace orbrace {

class Orb;
class Segment;

// Makes a track endless (the menu's): whenever an orb comes within minSegmentOrbDistance of
// the front segment along z, the rearmost segment moves ahead by the track's length.
class SegmentController final : public Component {
public:
    static void Reflect(TypeBuilder<SegmentController>& t);

    // World units along z; the track's whole length.
    float StepDistance() const;
    const std::vector<Ref<Segment>>& SegmentList() const { return segmentList; }

    void Start() override;
    void Update() override;

private:
    void MoveFirstSegment();
    void SortSegments();

    std::vector<Ref<Segment>> segmentList;
    std::vector<Ref<Orb>> orbArray;
    // World units.
    float minSegmentOrbDistance = 10.0f;
    float segmentAverageDistance = 0.0f;
};

}  // namespace orbrace
