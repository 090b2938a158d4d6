#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "simulate/SimulationReport.h"

namespace orbrace {
namespace {

// Racer 1 is the one hard computer, racers 2 to 4 are easy. `cards` is indexed without a check, so
// it needs four values in that order.
RaceResult Race(int number, int winner, double seconds, std::vector<double> cards) {
    RaceResult race;
    race.race = number;
    race.winner = winner;
    race.raceSeconds = seconds;
    const char* elements[] = {"Fire", "Water", "Earth", "Air"};
    const char* kinds[] = {"CPU Hard", "CPU Easy", "CPU Easy", "CPU Easy"};
    for (int i = 0; i < 4; ++i) {
        race.racers.push_back({i + 1, elements[i], kinds[i], cards[static_cast<size_t>(i)]});
    }
    return race;
}

// Three races, hard winning two (50 s and 60 s), an easy racer one (70 s): figures worked
// out by hand below.
TEST(SimulationReport, SumsWinsTimesAndCardsPerRacerKind) {
    const SimulationReport report({Race(1, 1, 50.0, {1, 4, 5, 6}), Race(2, 3, 70.0, {2, 4, 4, 4}),
                                   Race(3, 1, 60.0, {0, 3, 6, 9})},
                                  0.18);
    ASSERT_EQ(report.Kinds().size(), 2u);
    const auto& hard = report.Kinds()[0];
    EXPECT_EQ(hard.kind, "CPU Hard");
    EXPECT_EQ(hard.racers, 1);
    EXPECT_EQ(hard.wins, 2);
    EXPECT_DOUBLE_EQ(hard.winRatePerRacer, 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(hard.meanWinningSeconds, 55.0);
    EXPECT_DOUBLE_EQ(hard.meanCards, 1.0);
    const auto& easy = report.Kinds()[1];
    EXPECT_EQ(easy.kind, "CPU Easy");
    EXPECT_EQ(easy.racers, 3);
    EXPECT_EQ(easy.wins, 1);
    // Three easy racers in three races make nine chances for one win. Their cards sum to 15 + 12 +
    // 18 = 45, hence a mean of 5.
    EXPECT_DOUBLE_EQ(easy.winRatePerRacer, 1.0 / 9.0);
    EXPECT_DOUBLE_EQ(easy.meanWinningSeconds, 70.0);
    EXPECT_DOUBLE_EQ(easy.meanCards, 45.0 / 9.0);
    EXPECT_EQ(report.FinalLine(),
              "simulated 3 races: 180.0 s of race time in 0.18 s (1000\u00d7 real time)");
}

TEST(SimulationReport, RaceLineNamesTheWinnerItsElementAndKind) {
    RaceResult race = Race(3, 2, 52.31, {0, 0, 0, 0});
    // The helper made racer 2 easy, so the line must take the kind from the winner's own entry.
    race.racers[1].kind = "CPU Hard";
    EXPECT_EQ(SimulationReport::RaceLine(race),
              "race 3: Player 2 (Water, CPU Hard) won in 52.310 s");
    race.winner = 0;
    EXPECT_EQ(SimulationReport::RaceLine(race), "race 3: no winner");
    // A race that nobody won counts no win and adds no time.
    const SimulationReport report({race}, 1.0);
    for (const auto& kind : report.Kinds()) {
        EXPECT_EQ(kind.wins, 0) << kind.kind;
    }
    // The total still includes the 52.31 s run without a winner.
    EXPECT_DOUBLE_EQ(report.RaceSeconds(), 52.31);
}

// A results file read by a script: it says which format and which program wrote it, and a
// seed past 2^53 keeps every digit in readers that hold numbers as doubles (JavaScript,
// jq), so a race can be run again from the file.
TEST(SimulationReport, JsonNamesItsFormatAndKeepsEveryDigitOfTheSeeds) {
    const uint64_t seeds[] = {0, 1, (uint64_t{1} << 53) + 1, std::numeric_limits<uint64_t>::max()};
    for (const uint64_t seed : seeds) {
        RaceResult race = Race(1, 1, 50.0, {0, 0, 0, 0});
        race.seed = seed;
        SimulateOptions options;
        options.seed = seed;
        const nlohmann::json json = SimulationReport({race}, 1.0).ToJson(options);
        EXPECT_EQ(json["formatVersion"], SimulationReport::JSON_FORMAT_VERSION) << seed;
        EXPECT_EQ(json["programVersion"], ORBRACE_VERSION) << seed;
        EXPECT_EQ(json["seed"], std::to_string(seed));
        EXPECT_EQ(json["races"][0]["seed"], std::to_string(seed));
        // The workers send their results in the same form.
        EXPECT_EQ(RaceResult::FromJson(race.ToJson()).seed, seed);
    }
}

// The workers' results carry where an orb stood still longest, so that the merged report of
// a sharded run can still say where on the track orbs stop.
TEST(SimulationReport, WorkerResultsKeepWhereAnOrbStoodStill) {
    RaceResult race = Race(1, 1, 50.0, {0, 0, 0, 0});
    race.track.longestStuckSeconds = 12.5;
    race.track.stuckAt = {3.5f, -1.25f, 40.0f};
    race.track.stuckSegment = "Segment 7";
    const RaceResult back = RaceResult::FromJson(race.ToJson());
    EXPECT_DOUBLE_EQ(back.track.longestStuckSeconds, 12.5);
    EXPECT_EQ(back.track.stuckAt, race.track.stuckAt);
    EXPECT_EQ(back.track.stuckSegment, "Segment 7");

    nlohmann::json older = race.ToJson();
    older["track"].erase("stuckAt");
    older["track"].erase("stuckSegment");
    EXPECT_EQ(RaceResult::FromJson(older).track.stuckSegment, "") << "older files still read";
}

// A kind that won no race has no mean winning time: the table prints "-" and the file null,
// not a time of 0 s that a chart would draw as the fastest.
TEST(SimulationReport, KindWithoutAWinHasNoMeanWinningTime) {
    const SimulationReport report({Race(1, 1, 50.0, {1, 4, 5, 6}), Race(2, 1, 60.0, {0, 3, 6, 9})},
                                  1.0);
    const nlohmann::json kinds = report.ToJson(SimulateOptions{})["kinds"];
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[0]["kind"], "CPU Hard");
    EXPECT_EQ(kinds[0]["meanWinningSeconds"], 55.0);
    EXPECT_EQ(kinds[1]["kind"], "CPU Easy");
    EXPECT_TRUE(kinds[1]["meanWinningSeconds"].is_null()) << kinds[1].dump();
    EXPECT_EQ(kinds[1]["winRatePerRacer"], 0.0);
    EXPECT_NE(report.Table().find(" - "), std::string::npos) << report.Table();
}

}  // namespace
}  // namespace orbrace
