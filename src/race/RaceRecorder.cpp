/*
 * Turns a race into a replay. AttachInputs adds the input source and gives it callbacks that read
 * the race's state and orb positions. Recording joins what that source gathered with the start
 * data and the mode, and Keep writes the result to the last-replay file for a race with a winner.
 */
#include "race/RaceRecorder.h"

#include "modes/MarathonData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "race/GameManager.h"
#include "replay/ReplayFormat.h"
#include "replay/ReplayInputSource.h"
#include "replay/ReplayLibrary.h"
#include "replay/ReplayWriter.h"
#include "track/Orb.h"

namespace orbrace {

Ref<ReplayInputSource> RaceRecorder::AttachInputs(GameManager& race) {
    Ref<ReplayInputSource> inputs(&race.GetGameObject().AddComponent<ReplayInputSource>());
    // The callbacks hold a Ref and test it on each call, so they answer false or an empty list
    // once the manager is gone.
    const Ref<GameManager> self(&race);
    inputs->racing = [self] { return self && self->state == GameState::Ocurring; };
    inputs->orbPositions = [self] {
        std::vector<glm::vec3> positions;
        for (const Ref<Orb>& orb : self ? self->nonNullOrbArray : std::vector<Ref<Orb>>{}) {
            if (orb) {
                positions.push_back(orb->GetGameObject().GetTransform().Position());
            }
        }
        return positions;
    };
    return inputs;
}

Replay RaceRecorder::Recording(const GameManager& race, const RaceStart& start, const Orb* winner) {
    Replay replay;
    replay.gameVersion = ORBRACE_VERSION;
    replay.scene = race.GetGameObject().GetScene().Name();
    if (const MarathonData* marathon =
            GameManager::modeData ? GameManager::modeData->AsMarathon() : nullptr) {
        replay.mode = Replay::Mode::Marathon;
        replay.marathonLevel = marathon->level;
        replay.marathonElement = marathon->element;
    }
    replay.seed = start.seed;
    replay.racers = start.racers;
    replay.confirmFrame = start.confirmFrame;
    // Without an input source the frames, inputs, checkpoints and last step keep the defaults of a
    // new Replay.
    if (const ReplayInputSource* replayInputs = race.replayInputs.Get()) {
        replay.frames = replayInputs->Frames();
        replay.inputs = replayInputs->Recorded();
        replay.checkpoints = replayInputs->Checkpoints();
        replay.lastStep = replayInputs->Steps();
    }
    // Winner and time are set together, so an undecided race leaves both at their defaults.
    if (winner != nullptr) {
        replay.winner = static_cast<uint8_t>(winner->number);
        replay.raceSeconds = race.CurrentTime();
    }
    replay.formatVersion = ReplayFormat::CURRENT_VERSION;
    return replay;
}

void RaceRecorder::Keep(const GameManager& race, const RaceStart& start, const Orb& winnerOrb) {
    const ModeData* mode = GameManager::modeData.get();
    // A race that is itself a playback is not written, so watching a replay does not overwrite the
    // last one.
    if (mode == nullptr || !mode->keepsReplays ||
        (race.replayInputs && race.replayInputs->Playing())) {
        return;
    }
    const std::filesystem::path file = ReplayLibrary::LastReplay();
    if (const Status written = ReplayWriter::Write(Recording(race, start, &winnerOrb), file);
        !written) {
        Log::Warning("{}", written.ErrorMessage());
        return;
    }
    Log::Info("The race's replay is kept in {}", file.string());
}

}  // namespace orbrace
