/*
 * Compares a replayed race with its recording and words the outcome as one line. Checkpoints are
 * compared in step order, so the first one that differs is reported and not what followed from it.
 * Winner, race clock and last step are looked at only once every recorded checkpoint has matched,
 * so a recording without checkpoints is judged by its result alone.
 */
#include "replay/ReplayCheck.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include <fmt/format.h>

namespace orbrace {

namespace {

std::string Vector(const glm::vec3& v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

// The first orb of `played` farther than the tolerance from where `recorded` had it.
std::optional<std::string> OrbApart(const ReplayCheckpoint& recorded,
                                    const ReplayCheckpoint& played) {
    for (size_t orb = 0; orb < recorded.positions.size(); ++orb) {
        if (orb >= played.positions.size()) {
            return fmt::format("orb {} is not in the race", orb + 1);
        }
        const glm::vec3 apart = glm::abs(played.positions[orb] - recorded.positions[orb]);
        // The largest offset on a single axis decides, not the distance: an orb 0.00008 off on all
        // three axes passes, though it is about 0.00014 away.
        if (std::fmax(apart.x, std::fmax(apart.y, apart.z)) > ReplayCheck::POSITION_TOLERANCE) {
            return fmt::format("orb {} is at {}, recorded at {}", orb + 1,
                               Vector(played.positions[orb]), Vector(recorded.positions[orb]));
        }
    }
    return std::nullopt;
}

}  // namespace

std::string ReplayCheck::Winning(uint8_t winner, double seconds) {
    if (winner == 0) {
        return "no winner";
    }
    // As a float the clock prints in the few digits that identify a float, such as 64.4993, where
    // the double could print many more.
    return fmt::format("Player {} won in {}s", winner, static_cast<float>(seconds));
}

std::string ReplayCheck::MatchLine(const Replay& recorded) {
    return fmt::format("Replay matches: {}!", Winning(recorded.winner, recorded.raceSeconds));
}

std::string ReplayCheck::DivergedLine(const std::string& file, const std::string& difference) {
    return fmt::format("Replay {} diverged at {}", file, difference);
}

std::optional<std::string> ReplayCheck::FirstDifference(const Replay& recorded,
                                                        const Replay& played) {
    size_t next = 0;
    for (const ReplayCheckpoint& checkpoint : recorded.checkpoints) {
        // Both lists are in step order, so `next` only moves forward and one pass is enough. With
        // played steps 100 and 200 and a recorded step 200, the 100 is skipped.
        while (next < played.checkpoints.size() &&
               played.checkpoints[next].step < checkpoint.step) {
            ++next;
        }
        if (next >= played.checkpoints.size() || played.checkpoints[next].step != checkpoint.step) {
            return fmt::format("physics step {}: the race ended at step {}", checkpoint.step,
                               played.lastStep);
        }
        if (auto apart = OrbApart(checkpoint, played.checkpoints[next])) {
            return fmt::format("physics step {}: {}", checkpoint.step, *apart);
        }
    }
    // The clock must be equal to the last bit; only positions have a tolerance.
    if (played.winner != recorded.winner || played.raceSeconds != recorded.raceSeconds ||
        played.lastStep != recorded.lastStep) {
        // The earlier of the two ends is named as the place: ends at steps 900 and 950 give 900.
        return fmt::format("physics step {}: {} at step {}, recorded {} at step {}",
                           std::min(played.lastStep, recorded.lastStep),
                           Winning(played.winner, played.raceSeconds), played.lastStep,
                           Winning(recorded.winner, recorded.raceSeconds), recorded.lastStep);
    }
    return std::nullopt;
}

}  // namespace orbrace
