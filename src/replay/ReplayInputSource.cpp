#include "replay/ReplayInputSource.h"

#include "platform/core/Time.h"

namespace orbrace {

void ReplayInputSource::FixedUpdate() {
    NoteFrame();
    // Called before each step: the positions are those after the steps done so far.
    if (!racing || !racing()) {
        return;
    }
    if (steps_ > 0 && steps_ % Replay::CHECKPOINT_INTERVAL == 0 && orbPositions) {
        checkpoints_.push_back({steps_, orbPositions()});
    }
    ++steps_;
}

void ReplayInputSource::Update() {
    NoteFrame();
}

void ReplayInputSource::NoteFrame() {
    if (playing_ || notedFrame_ == Time::frameCount()) {
        return;
    }
    notedFrame_ = Time::frameCount();
    Replay::AddFrame(frames_, Time::unscaledDeltaAsDouble());
}

void ReplayInputSource::Play(std::vector<ReplayInput> inputs) {
    playing_ = true;
    queued_ = std::move(inputs);
    taken_.assign(queued_.size(), false);
    recorded_.clear();
}

void ReplayInputSource::Note(ReplayInput::Kind kind, int racer, int card) {
    if (playing_) {
        return;
    }
    recorded_.push_back({steps_, kind, static_cast<uint8_t>(racer), static_cast<uint16_t>(card)});
}

std::optional<ReplayInput> ReplayInputSource::NextDue(int racer) {
    for (size_t i = 0; i < queued_.size() && queued_[i].step <= steps_; ++i) {
        if (!taken_[i] && queued_[i].racer == racer) {
            taken_[i] = true;
            // Played inputs are recorded again, so that a replay of a replay is the same file.
            recorded_.push_back(queued_[i]);
            return queued_[i];
        }
    }
    return std::nullopt;
}

}  // namespace orbrace
