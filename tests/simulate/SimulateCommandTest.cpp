#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/GameBinary.h"
#include "support/Processes.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        if (line.rfind(prefix, 0) == 0) {
            lines.push_back(std::move(line));
        }
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

struct UsageCase {
    const char* arguments;
    // Texts the one error line must hold.
    const char* option;
    const char* detail;
};

// A bad simulation request stops before any race with exit code 2 and one line that names
// the option: a script that asked for nonsense must not get a report of something else.
TEST(SimulateCommand, BadArgumentsAreUsageErrorsOfOneLine) {
    const std::string unwritable =
        (std::filesystem::path(::testing::TempDir()) / "no-such-folder" / "out.json").string();
    const std::string unwritableCase = "--races 1 --json " + unwritable;
    const UsageCase cases[] = {
        {"--races 0", "--races", "1 to"},
        {"--races -2", "--races", "1 to"},
        {"--races many", "--races", "1 to"},
        {"--cpu easy,bogus,hard,hard", "--cpu", "bogus"},
        {"--cpu easy,normal,hard", "--cpu", "four"},
        {"--cpu easy,normal,hard,hard,easy", "--cpu", "four"},
        {"--cpu easy,normal,hard,", "--cpu", "four"},
        {"--jobs 0", "--jobs", "1 to 256"},
        {"--jobs 257", "--jobs", "1 to 256"},
        {"--marathon-level 0", "--marathon-level", "from 1"},
        {"--marathon-level 2 --cpu hard,hard,hard,hard", "--cpu", "--marathon-level"},
        {"--seed -1", "--seed", "0 to"},
        // An empty value is a mistake in a script, not a request for the default.
        {"--races ''", "--races", "1 to"},
        {"--seed ''", "--seed", "0 to"},
        {"--jobs ''", "--jobs", "1 to 256"},
        {"--json ''", "--json", "file"},
        {"--laps 3", "--laps", ""},
        {"--shard 0/3", "--shard", "K from 1 to N"},
        {"--shard 4/3", "--shard", "'4/3'"},
        {"--shard 3", "--shard", "K/N"},
        {"--shard 1/0", "--shard", "K/N"},
        {"--shard a/b", "--shard", "K/N"},
        {"--shard ''", "--shard", "K/N"},
        {"--replays ''", "--replays", "folder"},
        {"--replays /dev/null/replays", "--replays", "/dev/null/replays"},
        {"--track moon", "--track", "meadow, canyon"},
        {"--track ''", "--track", "unknown track"},
        {unwritableCase.c_str(), "--json", "no-such-folder"},
    };
    for (const UsageCase& c : cases) {
        const GameRun run = RunGameBinary(std::string("simulate ") + c.arguments, "timeout 60");
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
        const size_t end = run.output.find('\n');
        EXPECT_EQ(end + 1, run.output.size()) << c.arguments << ": not one line\n" << run.output;
        const std::string line = run.output.substr(0, end);
        EXPECT_NE(line.find(c.option), std::string::npos) << c.arguments << "\n" << line;
        EXPECT_NE(line.find(c.detail), std::string::npos) << c.arguments << "\n" << line;
    }
    EXPECT_EQ(RunGameBinary("simulate --help").exitCode, 0);
}

// The report of a run is a function of its seed and its racers alone: the same race lines in
// the same order whether one process ran every race or workers shared them out, each worker
// taking the next race as it finishes one.
TEST(SimulateCommand, RaceLinesAreTheSameForAnyNumberOfWorkers) {
    const GameRun one = RunGameBinary("simulate --races 7 --seed 7 --jobs 1", "timeout 600");
    ASSERT_EQ(one.exitCode, 0) << one.output;
    const auto lines = LinesStartingWith(one.output, "race ");
    ASSERT_EQ(lines.size(), 7u) << one.output;
    for (const char* jobs : {"3", "7"}) {
        const GameRun shared =
            RunGameBinary(std::string("simulate --races 7 --seed 7 --jobs ") + jobs, "timeout 600");
        ASSERT_EQ(shared.exitCode, 0) << jobs << "\n" << shared.output;
        EXPECT_EQ(lines, LinesStartingWith(shared.output, "race ")) << jobs;
    }
    const std::regex raceLine(
        R"(race [1-7]: Player [1-4] \((Fire|Water|Earth|Air), CPU (Easy|Normal|Hard)\) won in [0-9]+\.[0-9]{3} s)");
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], raceLine)) << lines[i];
        EXPECT_EQ(lines[i].rfind("race " + std::to_string(i + 1) + ":", 0), 0u) << lines[i];
    }
    const auto summary = LinesStartingWith(one.output, "simulated ");
    ASSERT_EQ(summary.size(), 1u) << one.output;
    EXPECT_TRUE(std::regex_match(
        summary[0],
        std::regex(
            R"(simulated 7 races: [0-9.]+ s of race time in [0-9.]+ s \([0-9]+× real time\))")))
        << summary[0];
    // Not a terminal: no progress bar.
    EXPECT_EQ(one.output.find('\r'), std::string::npos);
}

struct RecordedRun {
    std::string arguments;
    std::vector<std::string> lines;
};

// "> ARGUMENTS" opens a run, the race lines follow; '#' lines are comments.
std::vector<RecordedRun> ReadFixture(const std::filesystem::path& file) {
    std::vector<RecordedRun> runs;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("> ", 0) == 0) {
            runs.push_back({line.substr(2), {}});
        } else if (!line.empty() && line[0] != '#' && !runs.empty()) {
            runs.back().lines.push_back(line);
        }
    }
    return runs;
}

// Speed work must never change a race: quick and marathon races end line for line as they
// were recorded, however many workers share them.
// Every track races the same whatever the number of workers, and names the track it ran on.
TEST(SimulateCommand, EveryTrackRacesTheSameForAnyNumberOfWorkers) {
    for (const std::string track : {"meadow", "canyon", "snow", "night", "desert", "sky-islands"}) {
        const std::string arguments = "simulate --races 3 --seed 5 --track " + track;
        const GameRun one = RunGameBinary(arguments + " --jobs 1", "timeout 600");
        ASSERT_EQ(one.exitCode, 0) << track << "\n" << one.output;
        const auto lines = LinesStartingWith(one.output, "race ");
        ASSERT_EQ(lines.size(), 3u) << track << "\n" << one.output;
        const GameRun shared = RunGameBinary(arguments + " --jobs 3", "timeout 600");
        ASSERT_EQ(shared.exitCode, 0) << track << "\n" << shared.output;
        EXPECT_EQ(lines, LinesStartingWith(shared.output, "race ")) << track;
    }
}

TEST(SimulateCommand, RaceLinesMatchTheRecordedFixture) {
    const auto runs = ReadFixture(TestData() / "simulate" / "fixture_lines.txt");
    ASSERT_EQ(runs.size(), 2u);
    for (const RecordedRun& recorded : runs) {
        ASSERT_FALSE(recorded.lines.empty()) << recorded.arguments;
        for (const char* jobs : {"1", "3", "7"}) {
            const std::string arguments = "simulate " + recorded.arguments + " --jobs " + jobs;
            const GameRun run = RunGameBinary(arguments, "timeout 600");
            ASSERT_EQ(run.exitCode, 0) << arguments << "\n" << run.output;
            EXPECT_EQ(LinesStartingWith(run.output, "race "), recorded.lines) << arguments;
        }
    }
}

// A marathon run: three computer racers at the level asked for and the bot on the human's
// orb, which plays every card as soon as it is dealt and so carries almost none, while a
// level-1 computer player pauses 18 to 42 s between plays and piles them up.
TEST(SimulateCommand, MarathonBotPlaysItsCardsAtOnceAndTheJsonHoldsTheRaces) {
    const std::string json =
        (std::filesystem::path(::testing::TempDir()) / "marathon.json").string();
    const GameRun run = RunGameBinary(
        "simulate --races 2 --seed 3 --jobs 2 --marathon-level 1 --json " + json, "timeout 600");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(json);
    const nlohmann::json results = nlohmann::json::parse(in);
    ASSERT_EQ(results["races"].size(), 2u);
    int wins = 0;
    for (const auto& race : results["races"]) {
        ASSERT_EQ(race["racers"].size(), 4u);
        int bots = 0;
        for (const auto& racer : race["racers"]) {
            if (racer["kind"] == "Bot") {
                ++bots;
                EXPECT_LT(racer["meanCards"].get<double>(), 0.5) << race.dump();
            } else {
                EXPECT_EQ(racer["kind"], "CPU level 1");
                EXPECT_GT(racer["meanCards"].get<double>(), 2.0) << race.dump();
            }
        }
        EXPECT_EQ(bots, 1);
    }
    for (const auto& kind : results["kinds"]) {
        wins += kind["wins"].get<int>();
    }
    EXPECT_EQ(wins, 2);
    EXPECT_EQ(LinesStartingWith(run.output, "race ").size(), 2u);
}

// `--json -` is standard output, and then nothing else is, so that the results pipe straight
// into a reader; the race lines and the table go to stderr.
TEST(SimulateCommand, JsonToStandardOutputIsTheOnlyThingThere) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                      ("simulate-json-stdout-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string command = "cd '" + dir.string() + "' && XDG_STATE_HOME='" + dir.string() +
                                "' timeout 300 '" + ORBRACE_BINARY +
                                "' simulate --races 2 --seed 3 --jobs 1 --json - 2> stderr.txt";
    const CommandOutcome run = RunCommand(command);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json results = nlohmann::json::parse(run.output, nullptr, false);
    ASSERT_FALSE(results.is_discarded()) << run.output;
    EXPECT_EQ(results["races"].size(), 2u);
    EXPECT_EQ(results["seed"], "3");
    EXPECT_FALSE(std::filesystem::exists(dir / "-"));
    std::ifstream in(dir / "stderr.txt");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(LinesStartingWith(text, "race ").size(), 2u) << text;
    EXPECT_EQ(LinesStartingWith(text, "simulated 2 races").size(), 1u) << text;
    std::filesystem::remove_all(dir);
}

// Results that could not be written all the way (a full disk) fail the run, as a path that
// cannot be opened does.
TEST(SimulateCommand, JsonOnAFullDiskFailsTheRun) {
    const GameRun run =
        RunGameBinary("simulate --races 1 --jobs 1 --json /dev/full", "timeout 300");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const auto errors = run.ErrorLines();
    ASSERT_EQ(errors.size(), 1u) << run.output;
    EXPECT_NE(errors[0].find("/dev/full"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace orbrace::test
