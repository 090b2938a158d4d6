#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "platform/app/CommandLine.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

struct ModeCase {
    const char* text;
    bool ok;
    ModeOption::Kind kind;
    int level;
    const char* element;
};

class ModeParsing : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeParsing, AcceptsQuickAndMarathonWithLevelAndElement) {
    const ModeCase& c = GetParam();
    ModeOption mode;
    std::string error;
    ASSERT_EQ(CommandLine::ParseMode(c.text, mode, error), c.ok) << c.text << ": " << error;
    if (c.ok) {
        EXPECT_EQ(mode.kind, c.kind);
        EXPECT_EQ(mode.level, c.level);
        EXPECT_EQ(mode.element, c.element);
    } else {
        EXPECT_FALSE(error.empty());
    }
}

using K = ModeOption::Kind;
INSTANTIATE_TEST_SUITE_P(Modes, ModeParsing,
                         ::testing::Values(ModeCase{"quick", true, K::Quick, 1, ""},
                                           ModeCase{"marathon", true, K::Marathon, 1, ""},
                                           ModeCase{"marathon:4", true, K::Marathon, 4, ""},
                                           ModeCase{"marathon:2:Water", true, K::Marathon, 2,
                                                    "Water"},
                                           ModeCase{"marathon:0", false, K::Marathon, 0, ""},
                                           ModeCase{"marathon:x", false, K::Marathon, 0, ""},
                                           ModeCase{"marathon:3:Lava", false, K::Marathon, 0, ""},
                                           ModeCase{"marathon3", false, K::Marathon, 0, ""},
                                           ModeCase{"quickly", false, K::Quick, 0, ""}));

struct Outcome {
    int exitCode;
    std::string output;
};

// Runs the game binary with the given arguments (stderr folded into the output).
Outcome RunGame(const std::string& arguments, const std::string& environment = "") {
    // The game's log file goes to a scratch folder, never the user's.
    const std::string command = "XDG_STATE_HOME=" + ::testing::TempDir() + " " + environment + " " +
                                std::string(ORBRACE_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    Outcome outcome{-1, ""};
    if (pipe == nullptr) {
        return outcome;
    }
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        outcome.output += buffer.data();
    }
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(GameBinary, RunsAHeadlessSceneForAGivenNumberOfFrames) {
    const Outcome run = RunGame("--headless --scene Sandbox --frames 600 --log-level warning");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(GameBinary, UsageErrorsExitWithTwo) {
    for (const char* args : {"--bogus", "--mode marathon:0", "--frames -3", "--log-level loud",
                             "--window 12by7", "--volume 101",
                             // Frame 0 never comes: the run would never save nor quit.
                             "--screenshot shot.png --screenshot-frame 0 --frames 1",
                             "--screenshot shot.png --screenshot-frame -2 --frames 1"}) {
        const Outcome run = RunGame(std::string("--headless ") + args);
        EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
    }
    EXPECT_EQ(RunGame("--help").exitCode, 0);
    const Outcome version = RunGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.output.find(ORBRACE_VERSION), std::string::npos);
}

TEST(GameBinary, AMissingSceneExitsWithOne) {
    const Outcome run = RunGame("--headless --scene NoSuchScene --frames 5");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("NoSuchScene"), std::string::npos) << run.output;
}

TEST(GameBinary, ABrokenSceneFileExitsWithOneErrorNamingTheFileAndTheField) {
    const Outcome run = RunGame("--headless --scene MisspelledField --frames 600",
                                "ORBRACE_ASSETS=" + (TestData() / "cli").string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    int errorLines = 0;
    std::string errorLine;
    for (size_t start = 0; start < run.output.size();) {
        const size_t end = run.output.find('\n', start);
        const std::string line = run.output.substr(start, end - start);
        if (line.rfind("error:", 0) == 0) {
            ++errorLines;
            errorLine = line;
        }
        start = end == std::string::npos ? run.output.size() : end + 1;
    }
    EXPECT_EQ(errorLines, 1) << run.output;
    EXPECT_NE(errorLine.find("MisspelledField.json"), std::string::npos) << errorLine;
    EXPECT_NE(errorLine.find("/objects/1/components/0/radiuss"), std::string::npos) << errorLine;
}

TEST(GameBinary, WithoutADisplayTheWindowedGameSaysSoAndSuggestsHeadless) {
    const Outcome run =
        RunGame("--scene Sandbox --frames 5", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace orbrace::test
