#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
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

// How often the effects of one kind came on in a race, and how often one changed the speed
// of an orb in its segment.
struct EffectFigures {
    int played = 0;
    int changedSpeed = 0;
};

// What a race showed of its track.
struct TrackFigures {
    // Orbs sent back onto the track, and of those, orbs that got past every teleporter but
    // the one under everything.
    int teleports = 0;
    int pastEveryTeleporter = 0;
    // Orbs that went through a floor from above it, within its outline.
    int fellThrough = 0;
    // The longest time an orb not yet in the goal stayed in one place, in seconds.
    double longestStuckSeconds = 0.0;
    // Where that orb stood, and its segment's object name (empty off every segment).
    glm::vec3 stuckAt{0.0f};
    std::string stuckSegment;
    // By card type name.
    std::map<std::string, EffectFigures> effects;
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
    TrackFigures track;
    // Why the race could not be run to its end (it stuck in one state); empty when it ran.
    std::string failure;

    const RacerResult* Winner() const;
    nlohmann::json ToJson() const;
    static RaceResult FromJson(const nlohmann::json& json);
};

}  // namespace orbrace
