/*
 * Turns the results of a run into figures per racer kind and prints them as text or JSON. The
 * constructor does all the adding up in one pass over the races, then turns the sums into
 * averages, so the table, the final line and the JSON read finished numbers and none of them
 * changes the report. Kinds are told apart by their text alone, so racers with the same kind
 * string share one row.
 */
#include "simulate/SimulationReport.h"

#include <algorithm>
#include <map>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace orbrace {

namespace {

// Raw sums for one kind; they become averages only after the last race is counted.
struct KindTotals {
    int firstSeen = 0;
    int racerSlots = 0;  // racers of this kind summed over the races
    int wins = 0;
    double winningSeconds = 0.0;
    double cards = 0.0;
};

}  // namespace

SimulationReport::SimulationReport(std::vector<RaceResult> results, double wallSeconds)
    : results_(std::move(results)), wallSeconds_(wallSeconds) {
    std::map<std::string, KindTotals> totals;
    int order = 0;
    // Reads the member, as the `results` parameter has already been moved from.
    for (const RaceResult& race : results_) {
        raceSeconds_ += race.raceSeconds;
        for (const RacerResult& racer : race.racers) {
            auto [it, added] = totals.try_emplace(racer.kind);
            // Only a new kind takes the next number, so Easy, Normal, Hard, Hard gives 0, 1, 2 and
            // the second Hard reuses 2.
            if (added) {
                it->second.firstSeen = order++;
            }
            ++it->second.racerSlots;
            it->second.cards += racer.meanCards;
        }
        // A race without a winner still adds to the race time and the racer slots, so it lowers
        // the win rates but leaves the mean winning time alone.
        if (const RacerResult* winner = race.Winner()) {
            KindTotals& kind = totals[winner->kind];
            ++kind.wins;
            kind.winningSeconds += race.raceSeconds;
        }
    }
    // At least 1, so that an empty run never divides by zero.
    const double races = static_cast<double>(std::max<size_t>(results_.size(), 1));
    for (const auto& [name, t] : totals) {
        KindSummary summary;
        summary.kind = name;
        // Adding 0.5 before the cast rounds to the nearest whole number: 40 slots over 20 races
        // give 2 racers.
        summary.racers = static_cast<int>(static_cast<double>(t.racerSlots) / races + 0.5);
        summary.wins = t.wins;
        // Slots already count races times racers: 12 wins from 40 slots are 0.3, shown as 30.0% in
        // the table.
        summary.winRatePerRacer =
            t.racerSlots > 0 ? static_cast<double>(t.wins) / t.racerSlots : 0.0;
        summary.meanWinningSeconds = t.wins > 0 ? t.winningSeconds / t.wins : 0.0;
        summary.meanCards = t.racerSlots > 0 ? t.cards / t.racerSlots : 0.0;
        kinds_.push_back(summary);
    }
    // In the order the kinds first appear: the panels' order.
    std::sort(kinds_.begin(), kinds_.end(), [&totals](const KindSummary& a, const KindSummary& b) {
        // The map iterates by name, hence this sort. Each name came from `totals`, so the lookup
        // inserts nothing, and no two kinds share a number.
        return totals[a.kind].firstSeen < totals[b.kind].firstSeen;
    });
}

std::string SimulationReport::RaceLine(const RaceResult& result) {
    const RacerResult* winner = result.Winner();
    if (winner == nullptr) {
        return fmt::format("race {}: no winner", result.race);
    }
    return fmt::format("race {}: Player {} ({}, {}) won in {:.3f} s", result.race, winner->number,
                       winner->element, winner->kind, result.raceSeconds);
}

std::string SimulationReport::Table() const {
    std::string table =
        fmt::format("{:<14} {:>6} {:>6} {:>15} {:>15} {:>11}\n", "racer kind", "racers", "wins",
                    "wins per racer", "mean race time", "mean cards");
    for (const KindSummary& k : kinds_) {
        // Made into text first, so that a time and "-" are padded to the same column width.
        const std::string time =
            k.wins > 0 ? fmt::format("{:.3f} s", k.meanWinningSeconds) : std::string("-");
        // The share takes 14 characters plus the percent sign, which matches the 15 of its
        // heading.
        table += fmt::format("{:<14} {:>6} {:>6} {:>14.1f}% {:>15} {:>11.2f}\n", k.kind, k.racers,
                             k.wins, 100.0 * k.winRatePerRacer, time, k.meanCards);
    }
    return table;
}

std::string SimulationReport::FinalLine() const {
    // 1200 s of races in 10 s give 120; a wall time of zero gives 0 instead of a division by zero.
    const double factor = wallSeconds_ > 0.0 ? raceSeconds_ / wallSeconds_ : 0.0;
    return fmt::format(
        "simulated {} races: {:.1f} s of race time in {:.2f} s ({:.0f}\u00d7 real time)",
        results_.size(), raceSeconds_, wallSeconds_, factor);
}

nlohmann::json SimulationReport::ToJson(const SimulateOptions& options) const {
    // Both lists start as empty arrays, so a run without results still writes them as [].
    nlohmann::json json{{"formatVersion", JSON_FORMAT_VERSION},
                        {"programVersion", ORBRACE_VERSION},
                        {"raceSeconds", raceSeconds_},
                        {"wallSeconds", wallSeconds_},
                        {"realTimeFactor", wallSeconds_ > 0.0 ? raceSeconds_ / wallSeconds_ : 0.0},
                        {"races", nlohmann::json::array()},
                        {"kinds", nlohmann::json::array()}};
    for (const RaceResult& race : results_) {
        json["races"].push_back(race.ToJson());
    }
    for (const KindSummary& k : kinds_) {
        // No win, no winning time: null where the table prints "-".
        const nlohmann::json winningSeconds =
            k.wins > 0 ? nlohmann::json(k.meanWinningSeconds) : nlohmann::json(nullptr);
        json["kinds"].push_back({{"kind", k.kind},
                                 {"racers", k.racers},
                                 {"wins", k.wins},
                                 {"winRatePerRacer", k.winRatePerRacer},
                                 {"meanWinningSeconds", winningSeconds},
                                 {"meanCards", k.meanCards}});
    }
    // A string, as a 64-bit seed loses digits in readers that hold numbers as doubles.
    json["seed"] = std::to_string(options.seed);
    json["jobs"] = options.jobs;
    // What simulate-merge needs to put the shards of a run together again.
    json["racesInRun"] = options.races;
    json["shard"] = {{"index", options.shardIndex}, {"count", options.shardCount}};
    json["marathonLevel"] = options.marathonLevel;
    json["track"] = options.track;
    // Only quick races use the panels, so the key is absent from a marathon's file.
    if (options.marathonLevel == 0) {
        for (PlayerType panel : options.panels) {
            json["panels"].push_back(SimulateOptions::LevelName(panel));
        }
    }
    return json;
}

}  // namespace orbrace
