#include "simulate/RaceResult.h"

#include <string>

#include <nlohmann/json.hpp>

namespace orbrace {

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
    if (!failure.empty()) {
        json["failure"] = failure;
    }
    return json;
}

RaceResult RaceResult::FromJson(const nlohmann::json& json) {
    RaceResult result;
    result.race = json.at("race").get<int>();
    result.seed = std::stoull(json.at("seed").get<std::string>());
    result.winner = json.at("winner").get<int>();
    result.raceSeconds = json.at("raceSeconds").get<double>();
    for (const nlohmann::json& racer : json.at("racers")) {
        result.racers.push_back(
            {racer.at("number").get<int>(), racer.at("element").get<std::string>(),
             racer.at("kind").get<std::string>(), racer.at("meanCards").get<double>()});
    }
    if (const auto failure = json.find("failure"); failure != json.end()) {
        result.failure = failure->get<std::string>();
    }
    return result;
}

}  // namespace orbrace
