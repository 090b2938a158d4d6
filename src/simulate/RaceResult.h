#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace orbrace {

// One racer of a simulated race.
struct RacerResult {
    int number = 0;
    std::string element;
    // "CPU Easy", "CPU Normal", "CPU Hard", "CPU level 4" or "Bot".
    std::string kind;
    // Cards held, averaged over the race's frames.
    double meanCards = 0.0;
};

// What one simulated race gave: its winner, its time and its racers.
struct RaceResult {
    int race = 0;  // from 1
    uint64_t seed = 0;
    // 0 when no orb reached the goal in the time allowed.
    int winner = 0;
    // Seconds of race time until the winner reached the goal (the race clock).
    double raceSeconds = 0.0;
    std::vector<RacerResult> racers;
    // Why the race could not be run to its end (it stuck in one state); empty when it ran.
    std::string failure;

    const RacerResult* Winner() const;
    nlohmann::json ToJson() const;
    static RaceResult FromJson(const nlohmann::json& json);
};

}  // namespace orbrace
