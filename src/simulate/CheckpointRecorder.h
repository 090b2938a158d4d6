#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "replay/Replay.h"

namespace orbrace {

class GameManager;

// Counts the physics steps of the race and notes every orb's position at each
// Replay::CHECKPOINT_INTERVAL-th of them: the check data of a replay. Counting from the race's
// start, not the scene's, so that the time a player took to choose does not shift it.
class CheckpointRecorder final : public Component {
public:
    void FixedUpdate() override;

    // Set by the owner.
    Ref<GameManager> manager;
    // Physics steps of the race so far.
    uint32_t steps = 0;
    std::vector<ReplayCheckpoint> checkpoints;

    // Every racing orb's position now, in orb-number order.
    std::vector<glm::vec3> Positions() const;
};

}  // namespace orbrace
