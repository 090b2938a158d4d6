// `orbrace --replay FILE` without --headless: the recorded race in a window on a virtual X
// server, under the replay's bar, and the exit code of the match at its end.
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "replay/ReplayCheck.h"
#include "replay/ReplayReader.h"
#include "support/GameBinary.h"
#include "support/ScratchFolder.h"
#include "support/XvfbRun.h"

namespace orbrace::test {
namespace {

TEST(ReplayWindowScenario, PlaysTheReplayUnderItsBarAndExitsZeroOnAMatch) {
    const std::filesystem::path xvfbRun = FindXvfbRun();
    if (xvfbRun.empty()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const std::filesystem::path dir = FreshFolder("orbrace-replay-window");
    const GameRun simulated =
        RunGameBinary(fmt::format("simulate --races 1 --seed 1 --replays '{}'", dir.string()));
    ASSERT_EQ(simulated.exitCode, 0) << simulated.output;
    const std::filesystem::path file = dir / "race-000001.replay";
    const Result<Replay> recorded = ReplayReader::Read(file);
    ASSERT_TRUE(recorded.Ok()) << recorded.ErrorMessage();

    // The player's own data stays out of it; no sound card on a virtual X server.
    const std::string environment = fmt::format(
        "SDL_AUDIODRIVER=dummy XDG_DATA_HOME='{}' XDG_CONFIG_HOME='{}' timeout 120 {} "
        "-a -s '-screen 0 640x480x24'",
        (dir / "data").string(), (dir / "config").string(), xvfbRun.string());
    const GameRun run = RunGameBinary(fmt::format("--replay '{}'", file.string()), environment);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("The replay bar is shown"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(ReplayCheck::MatchLine(recorded.Value())), std::string::npos)
        << run.output;
    EXPECT_TRUE(run.ErrorLines().empty()) << run.output;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orbrace::test
