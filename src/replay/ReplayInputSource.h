#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "replay/Replay.h"

namespace orbrace {

// The race's inputs as a replay sees them: while recording, the inputs the racers' hands and
// the pause note here, stamped with the physics step of the race; while playing a replay,
// the hands take their inputs from here instead of from the devices. It also counts the
// race's physics steps (from the race's start, so that the time a player took to choose
// does not shift them) and notes the orbs' positions at every
// Replay::CHECKPOINT_INTERVAL-th one.
class ReplayInputSource final : public Component {
public:
    void FixedUpdate() override;
    void Update() override;

    // Set by the owner: whether the race is on (steps count only then), and the racing
    // orbs' positions in orb-number order.
    std::function<bool()> racing;
    std::function<std::vector<glm::vec3>()> orbPositions;

    // From now on the inputs come from `inputs` (in step order) and nothing is recorded.
    void Play(std::vector<ReplayInput> inputs);
    bool Playing() const { return playing_; }
    // Recording: an input of player `racer` (0: the pause) at the current step.
    void Note(ReplayInput::Kind kind, int racer, int card = 0);
    // Playing: the next input of player `racer` (0: pauses and resumes) due by the current
    // step, taken out of the queue.
    std::optional<ReplayInput> NextDue(int racer);

    uint32_t Steps() const { return steps_; }
    // Recording: every frame's length since the scene's first frame.
    const std::vector<ReplayFrameRun>& Frames() const { return frames_; }
    const std::vector<ReplayInput>& Recorded() const { return recorded_; }
    const std::vector<ReplayCheckpoint>& Checkpoints() const { return checkpoints_; }

private:
    // Once a frame, in its first hook: the frame the race ends in counts too.
    void NoteFrame();

    uint32_t steps_ = 0;
    long notedFrame_ = -1;
    std::vector<ReplayFrameRun> frames_;
    bool playing_ = false;
    std::vector<ReplayInput> queued_;
    std::vector<bool> taken_;
    std::vector<ReplayInput> recorded_;
    std::vector<ReplayCheckpoint> checkpoints_;
};

}  // namespace orbrace
