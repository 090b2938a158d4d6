#include "simulate/CheckpointRecorder.h"

#include "platform/core/GameObject.h"
#include "race/GameManager.h"
#include "race/Orb.h"

namespace orbrace {

void CheckpointRecorder::FixedUpdate() {
    // Called before each step: the positions are those after the `steps` done so far.
    if (!manager || manager->state != GameState::Ocurring) {
        return;
    }
    if (steps > 0 && steps % Replay::CHECKPOINT_INTERVAL == 0) {
        checkpoints.push_back({steps, Positions()});
    }
    ++steps;
}

std::vector<glm::vec3> CheckpointRecorder::Positions() const {
    std::vector<glm::vec3> positions;
    if (!manager) {
        return positions;
    }
    for (const Ref<Orb>& orb : manager->nonNullOrbArray) {
        if (orb) {
            positions.push_back(orb->GetGameObject().GetTransform().Position());
        }
    }
    return positions;
}

}  // namespace orbrace
