#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "simulate/RaceResult.h"
#include "simulate/SimulateOptions.h"

namespace orbrace {

// The results of a run gathered per racer kind, and the texts that show them.
class SimulationReport {
public:
    // Of the results file; goes up when a key changes its meaning or goes.
    static constexpr int JSON_FORMAT_VERSION = 1;

    struct KindSummary {
        std::string kind;
        int racers = 0;  // racers of this kind in a race
        int wins = 0;
        // Each racer's share of the races (wins / (races x racers)).
        double winRatePerRacer = 0.0;
        // Mean race time of the races this kind won, seconds; 0 without a win.
        double meanWinningSeconds = 0.0;
        double meanCards = 0.0;
    };

    // `results` in race order.
    SimulationReport(std::vector<RaceResult> results, double wallSeconds);

    // "race 3: Player 2 (Water, CPU Hard) won in 52.310 s"
    static std::string RaceLine(const RaceResult& result);
    // The per-kind table, a header line then one line per kind.
    std::string Table() const;
    // "simulated N races: T s of race time in W s (R× real time)"
    std::string FinalLine() const;
    // The whole results file: the run's settings, every race and the per-kind figures.
    nlohmann::json ToJson(const SimulateOptions& options) const;

    const std::vector<KindSummary>& Kinds() const { return kinds_; }
    double RaceSeconds() const { return raceSeconds_; }

private:
    std::vector<RaceResult> results_;
    std::vector<KindSummary> kinds_;
    double raceSeconds_ = 0.0;
    double wallSeconds_ = 0.0;
};

}  // namespace orbrace
