/*
 * Recycles a row of segments so that orbs never run out of track. Start gathers segments and orbs
 * once and measures the average gap; Update watches the orbs' distance to the front and moves the
 * rearmost segment ahead. The list must stay sorted by z, because its two ends are taken as rear
 * and front.
 */
#include "track/SegmentController.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "track/Orb.h"
#include "track/Segment.h"

namespace orbrace {

void SegmentController::Reflect(TypeBuilder<SegmentController>& t) {
    t.Field("minSegmentOrbDistance", &SegmentController::minSegmentOrbDistance);
}

void SegmentController::Start() {
    segmentList.clear();
    for (Segment* segment : GetComponentsInChildren<Segment>()) {
        segmentList.emplace_back(segment);
    }
    orbArray.clear();
    for (Orb* orb : SceneManager::I().FindObjectsOfType<Orb>()) {
        orbArray.emplace_back(orb);
    }
    SortSegments();
    if (segmentList.size() >= 2) {
        const float first = segmentList.front()->GetTransform().Position().z;
        const float last = segmentList.back()->GetTransform().Position().z;
        // Five segments from z = 0 to 40 have a gap of 10, so StepDistance is 50 and the rearmost
        // lands at 50, one gap beyond the front.
        segmentAverageDistance = (last - first) / static_cast<float>(segmentList.size() - 1);
    }
}

float SegmentController::StepDistance() const {
    return segmentAverageDistance * static_cast<float>(segmentList.size());
}

void SegmentController::Update() {
    if (segmentList.empty() || !segmentList.back()) {
        return;
    }
    const float frontZ = segmentList.back()->GetTransform().Position().z;
    for (const Ref<Orb>& orb : orbArray) {
        if (orb && frontZ - orb->GetTransform().Position().z < minSegmentOrbDistance) {
            MoveFirstSegment();
            // At most one segment moves per frame; the next update measures against the new front.
            return;
        }
    }
}

void SegmentController::MoveFirstSegment() {
    Transform& first = segmentList.front()->GetTransform();
    first.SetPosition(first.Position() + glm::vec3(0.0f, 0.0f, StepDistance()));
    SortSegments();
}

void SegmentController::SortSegments() {
    // Empty references go first, since the comparison dereferences both sides.
    std::erase_if(segmentList, [](const Ref<Segment>& s) { return !s; });
    std::sort(segmentList.begin(), segmentList.end(),
              [](const Ref<Segment>& a, const Ref<Segment>& b) {
                  return a->GetTransform().Position().z < b->GetTransform().Position().z;
              });
}

}  // namespace orbrace
