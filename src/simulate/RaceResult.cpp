/*
 * Converts the result of a race to JSON and back, and finds the winner among its racers. ToJson
 * and FromJson must keep the same key names and value types. When reading, the track block, the
 * stuck position, the stuck segment and the failure may be absent and leave their defaults; the
 * other keys are required, and the JSON library throws when one is missing.
 */
#include "simulate/RaceResult.h"

#include <string>

#include <nlohmann/json.hpp>

namespace orbrace {

// Null when no racer has the winner's number, as after a race without a winner. The pointer leads
// into `racers`, so it is valid only while that vector is unchanged.
const RacerResult* RaceResult::Winner() const {
    for (const RacerResult& racer : racers) {
        if (racer.number == winner) {
            return &racer;
        }
    }
    return nullptr;
}

nlohmann::json RaceResult::ToJson() const {
    nlohmann::json json{{"race", race},
                        // A string: a 64-bit seed loses digits in readers that hold numbers
                        // as doubles.
                        {"seed", std::to_string(seed)},
                        {"winner", winner},
                        {"raceSeconds", raceSeconds},
                        {"racers", nlohmann::json::array()}};
    for (const RacerResult& racer : racers) {
        json["racers"].push_back({{"number", racer.number},
                                  {"element", racer.element},
                                  {"kind", racer.kind},
                                  {"meanCards", racer.meanCards}});
    }
    // The three plain numbers of stuckAt become an array. The effects start as an explicit object
    // because empty braces would give null, and a race without effects should still write {}.
    json["track"] = {{"teleports", track.teleports},
                     {"pastEveryTeleporter", track.pastEveryTeleporter},
                     {"fellThrough", track.fellThrough},
                     {"longestStuckSeconds", track.longestStuckSeconds},
                     {"stuckAt", {track.stuckAt.x, track.stuckAt.y, track.stuckAt.z}},
                     {"stuckSegment", track.stuckSegment},
                     {"effects", nlohmann::json::object()}};
    for (const auto& [kind, figures] : track.effects) {
        json["track"]["effects"][kind] = {{"played", figures.played},
                                          {"changedSpeed", figures.changedSpeed}};
    }
    // Written only when there is one, so a missing key reads back as a race that ran.
    if (!failure.empty()) {
        json["failure"] = failure;
    }
    return json;
}

RaceResult RaceResult::FromJson(const nlohmann::json& json) {
    RaceResult result;
    result.race = json.at("race").get<int>();
    // Throws when the text does not start with a number or the number is too large.
    result.seed = std::stoull(json.at("seed").get<std::string>());
    result.winner = json.at("winner").get<int>();
    result.raceSeconds = json.at("raceSeconds").get<double>();
    for (const nlohmann::json& racer : json.at("racers")) {
        // Filled by position: the order must follow the members of RacerResult.
        result.racers.push_back(
            {racer.at("number").get<int>(), racer.at("element").get<std::string>(),
             racer.at("kind").get<std::string>(), racer.at("meanCards").get<double>()});
    }
    if (const auto track = json.find("track"); track != json.end()) {
        result.track.teleports = track->at("teleports").get<int>();
        result.track.pastEveryTeleporter = track->at("pastEveryTeleporter").get<int>();
        result.track.fellThrough = track->at("fellThrough").get<int>();
        result.track.longestStuckSeconds = track->at("longestStuckSeconds").get<double>();
        // Files from before the position was recorded have none.
        if (const auto at = track->find("stuckAt"); at != track->end() && at->size() == 3) {
            result.track.stuckAt = {at->at(0).get<float>(), at->at(1).get<float>(),
                                    at->at(2).get<float>()};
        }
        result.track.stuckSegment = track->value("stuckSegment", std::string());
        for (const auto& [kind, figures] : track->at("effects").items()) {
            // Also by position, played before changedSpeed. Both are int, so a swap would compile
            // unnoticed.
            result.track.effects[kind] = {figures.at("played").get<int>(),
                                          figures.at("changedSpeed").get<int>()};
        }
    }
    if (const auto failure = json.find("failure"); failure != json.end()) {
        result.failure = failure->get<std::string>();
    }
    return result;
}

}  // namespace orbrace
