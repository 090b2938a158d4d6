#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/GameBinary.h"
#include "support/ScratchFolder.h"

namespace orbrace::test {
namespace {

// The report without the wall time, which no two runs share.
std::string WithoutTiming(const std::string& output) {
    return std::regex_replace(output, std::regex(R"( in [0-9.]+ s \([0-9]+× real time\))"), "");
}

// N machines each run one shard of a run; their results merged are the report of the one
// run of all the races: every race with the seed it has there, the same table, the same
// final line but for the time it took.
TEST(SimulateShard, ShardsMergedPrintTheWholeRunsReport) {
    const std::filesystem::path dir = FreshFolder("simulate-shards");
    const GameRun whole = RunGameBinary("simulate --races 60 --seed 4 --jobs 4", "timeout 600");
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    std::string files;
    for (int k = 1; k <= 3; ++k) {
        const std::string json = (dir / ("shard" + std::to_string(k) + ".json")).string();
        const GameRun shard = RunGameBinary("simulate --races 60 --seed 4 --jobs 2 --shard " +
                                                std::to_string(k) + "/3 --json " + json,
                                            "timeout 600");
        ASSERT_EQ(shard.exitCode, 0) << shard.output;
        // Shard k holds races k, k + 3, ...: twenty of them.
        EXPECT_NE(shard.output.find("race " + std::to_string(k) + ": "), std::string::npos);
        EXPECT_NE(shard.output.find("simulated 20 races"), std::string::npos) << shard.output;
        files += " " + json;
    }
    const GameRun merged = RunGameBinary("simulate-merge" + files);
    ASSERT_EQ(merged.exitCode, 0) << merged.output;
    EXPECT_EQ(WithoutTiming(merged.output), WithoutTiming(whole.output));
    EXPECT_NE(merged.output.find("simulated 60 races: "), std::string::npos) << merged.output;
    std::filesystem::remove_all(dir);
}

// Shards that do not make up one run are one error line each, and nothing is printed as if
// they did.
TEST(SimulateShard, MergeRefusesShardsThatAreNotOneWholeRun) {
    const std::filesystem::path dir = FreshFolder("simulate-merge-bad");
    const auto shard = [&dir](const std::string& name, const std::string& arguments) {
        const std::string json = (dir / name).string();
        const GameRun run =
            RunGameBinary("simulate " + arguments + " --jobs 1 --json " + json, "timeout 600");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return json;
    };
    const std::string one = shard("one.json", "--races 4 --seed 2 --shard 1/2");
    const std::string two = shard("two.json", "--races 4 --seed 2 --shard 2/2");
    const std::string otherSeed = shard("other.json", "--races 4 --seed 3 --shard 2/2");
    const std::string text = (dir / "text.json").string();
    std::ofstream(text) << "race 1: Player 2 won\n";
    struct Case {
        std::string files;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {one, "race 2 of 4 is in none of the files"},
        {one + " " + two + " " + two, "shard 2/2 is given twice"},
        {one + " " + otherSeed, "it is of another run"},
        {one + " " + text, "not the --json file of a simulate run"},
        {one + " " + (dir / "missing.json").string(), "cannot be opened"},
    };
    for (const Case& c : cases) {
        const GameRun run = RunGameBinary("simulate-merge " + c.files);
        EXPECT_EQ(run.exitCode, 1) << c.files << "\n" << run.output;
        const auto errors = run.ErrorLines();
        ASSERT_EQ(errors.size(), 1u) << c.files << "\n" << run.output;
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
        EXPECT_EQ(run.output.find("simulated"), std::string::npos) << run.output;
    }
    EXPECT_EQ(RunGameBinary("simulate-merge").exitCode, 2);
    const GameRun both = RunGameBinary("simulate-merge " + two + " " + one);
    EXPECT_EQ(both.exitCode, 0) << both.output;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orbrace::test
