/*
 * Tests the command line at two levels. ParseMode and Parse are called directly for accepted
 * values and their limits, while RunGame starts the built game through a shell and looks at its
 * exit code and output. The runs agree on three codes: 0 for a good run, 2 for a command line
 * refused by the parser, and 1 for a run that fails later, as with a missing or broken scene or no
 * display.
 */
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/CommandLine.h"
#include "support/Processes.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

// One text for ParseMode and what must come of it. The kind, level and element are compared only
// when `ok` is true, so their values in refused rows have no effect.
struct ModeCase {
    const char* text;
    bool ok;
    ModeOption::Kind kind;
    // Level 1 is expected when the text names none, for quick and marathon alike.
    int level;
    const char* element;
};

class ModeParsing : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeParsing, AcceptsQuickAndMarathonWithLevelAndElement) {
    const ModeCase& c = GetParam();
    ModeOption mode;
    std::string error;
    // Stops here on a wrong verdict, since neither the mode nor the error text would then be worth
    // checking.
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
// "marathon:2:Water" must give level 2 and element "Water". 9999 and 10000 stand on either side of
// the top level, and 2147483647 fits a 32-bit int, so it must be refused for its range and not for
// overflow. "marathon3" and "quickly" show that beginning with a known word is not enough.
INSTANTIATE_TEST_SUITE_P(
    Modes, ModeParsing,
    ::testing::Values(ModeCase{"quick", true, K::Quick, 1, ""},
                      ModeCase{"marathon", true, K::Marathon, 1, ""},
                      ModeCase{"marathon:4", true, K::Marathon, 4, ""},
                      ModeCase{"marathon:2:Water", true, K::Marathon, 2, "Water"},
                      ModeCase{"marathon:9999", true, K::Marathon, 9999, ""},
                      ModeCase{"marathon:0", false, K::Marathon, 0, ""},
                      // Above the top level, which scores can hold.
                      ModeCase{"marathon:10000", false, K::Marathon, 0, ""},
                      ModeCase{"marathon:2147483647:Air", false, K::Marathon, 0, ""},
                      ModeCase{"marathon:x", false, K::Marathon, 0, ""},
                      ModeCase{"marathon:3:Lava", false, K::Marathon, 0, ""},
                      ModeCase{"marathon3", false, K::Marathon, 0, ""},
                      ModeCase{"quickly", false, K::Quick, 0, ""}));

using Outcome = CommandOutcome;

// Runs the game binary with the given arguments (stderr folded into the output).
Outcome RunGame(const std::string& arguments, const std::string& environment = "") {
    // The game's log file goes to a scratch folder, never the user's.
    return RunCommand("XDG_STATE_HOME=" + ::testing::TempDir() + " " + environment + " " +
                      std::string(ORBRACE_BINARY) + " " + arguments + " 2>&1");
}

TEST(GameBinary, RunsAHeadlessSceneForAGivenNumberOfFrames) {
    const Outcome run = RunGame("--headless --scene Sandbox --frames 600 --log-level warning");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// The arguments pass through a shell, so the '' in a row reaches the game as an empty argument.
struct UsageCase {
    const char* arguments;
    // Texts the one error line must hold: the option, and its range where it has one.
    const char* option;
    // An empty text is found in any line, so a row without a detail checks the option's name only.
    const char* detail;
};

// Every bad command line is refused before anything starts, with exit code 2 and one short
// line that names the option (a long or silent answer leaves a script's author guessing).
TEST(GameBinary, UsageErrorsExitWithTwoAndOneShortLineNamingTheOption) {
    // The numbers sit just outside each range: 18446744073709551615 is the largest unsigned 64-bit
    // value, and 9223372036854775808 is one above the largest signed one. "Low" is refused because
    // tier names are matched by case. Without --screenshot-frame the picture is due at frame 60,
    // so 59 frames are too few.
    const UsageCase cases[] = {
        {"--headless --bogus", "--bogus", ""},
        {"--headless --mode marathon:0", "--mode", "1 to 9999"},
        {"--headless --mode marathon:10000", "--mode", "1 to 9999"},
        {"--headless --log-level loud", "--log-level", ""},
        {"--headless --window 12by7", "--window", ""},
        {"--headless --volume 101", "--volume", "0 to 100"},
        {"--headless --volume -1", "--volume", "0 to 100"},
        {"--headless --quality ultra", "--quality", "ultra"},
        {"--headless --quality Low", "--quality", "Low"},
        {"--headless --seed -1", "--seed", "0 to 18446744073709551615"},
        {"--headless --seed 99999999999999999999999", "--seed", "0 to 18446744073709551615"},
        {"--headless --seed 12x", "--seed", "0 to 18446744073709551615"},
        {"--headless --frames -3", "--frames", "1 to 9223372036854775807"},
        {"--headless --frames -1", "--frames", "1 to 9223372036854775807"},
        {"--headless --frames 0", "--frames", "1 to 9223372036854775807"},
        {"--headless --frames abc", "--frames", "1 to 9223372036854775807"},
        {"--headless --frames 9223372036854775808", "--frames", "1 to 9223372036854775807"},
        {"--headless --frames 2.5", "--frames", "1 to 9223372036854775807"},
        // Frame 0 never comes: the run would never save nor quit.
        {"--screenshot shot.png --screenshot-frame 0 --frames 1", "--screenshot-frame",
         "1 to 9223372036854775807"},
        {"--screenshot shot.png --screenshot-frame -2 --frames 1", "--screenshot-frame",
         "1 to 9223372036854775807"},
        // The run would end before the picture is taken.
        {"--screenshot shot.png --screenshot-frame 10 --frames 9", "--frames", ""},
        {"--screenshot shot.png --frames 59", "--frames", ""},
        {"--headless --screenshot shot.png", "--screenshot", "--headless"},
        {"--headless --scene ../etc", "--scene", ""},
        {"--headless --scene /etc/passwd", "--scene", ""},
        {"--headless --scene Sandbox.json", "--scene", ""},
        {"--headless --scene ''", "--scene", ""},
    };
    // RunGame puts its second argument right before the binary, so a wrapper command such as
    // timeout fits there as well as a variable. When the limit strikes, timeout exits with 124,
    // not 2.
    for (const UsageCase& c : cases) {
        // A line taken as valid would play on with no end: stop it, so the check fails.
        const Outcome run = RunGame(c.arguments, "timeout 20");
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
        // For "ab\n" the newline is at 2 and the size is 3, so end + 1 matches only if the first
        // newline is the last character. Without a newline, end is npos and end + 1 wraps to 0,
        // which equals the size of an empty output; the length check below then fails for it.
        const size_t end = run.output.find('\n');
        EXPECT_EQ(end + 1, run.output.size()) << c.arguments << ": not one line\n" << run.output;
        EXPECT_LE(end, 100u) << c.arguments << ": too long\n" << run.output;
        const std::string line = run.output.substr(0, end);
        EXPECT_NE(line.find(c.option), std::string::npos) << c.arguments << "\n" << line;
        EXPECT_NE(line.find(c.detail), std::string::npos) << c.arguments << "\n" << line;
    }
    EXPECT_EQ(RunGame("--help").exitCode, 0);
    const Outcome version = RunGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    // GNU style: the name and version alone on the first line, then the licence.
    EXPECT_EQ(version.output.substr(0, version.output.find('\n')),
              std::string("orbrace ") + ORBRACE_VERSION);
    // The leading newline asks for the licence at the start of a later line.
    EXPECT_NE(version.output.find("\nLicense MIT"), std::string::npos) << version.output;
}

// Arguments as a writable argv, the way main receives them.
std::variant<AppOptions, CommandLine::Exit> Parse(std::vector<std::string> arguments) {
    // The program's name takes the first place, as in a real argv. It must go in before the
    // pointers are collected, because inserting moves the strings. The pointers refer to this
    // function's own copy of the arguments and end with the call.
    arguments.insert(arguments.begin(), "orbrace");
    std::vector<char*> argv;
    for (std::string& a : arguments) {
        argv.push_back(a.data());
    }
    return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineParse, TakesTheEndsOfEveryRange) {
    // The picture's frame and the last frame are both the largest value, which is allowed because
    // they may be equal. The scene name shows that spaces, digits, underscores and hyphens are
    // accepted.
    const auto parsed = Parse({"--seed", "18446744073709551615", "--frames", "9223372036854775807",
                               "--volume", "0", "--screenshot", "a.png", "--screenshot-frame",
                               "9223372036854775807", "--scene", "Race Track_2-b"});
    // std::get throws if the parser returned an Exit, so the kind of result is asserted first here
    // and in the checks below.
    ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed));
    const auto& options = std::get<AppOptions>(parsed);
    EXPECT_EQ(options.seed, std::optional<uint64_t>(UINT64_MAX));
    // Needs a `long` of 64 bits to hold this value.
    EXPECT_EQ(options.frames, std::optional<long>(INT64_MAX));
    EXPECT_EQ(options.platform.render.screenshotFrame, INT64_MAX);
    EXPECT_EQ(options.platform.volume, 0);
    EXPECT_EQ(options.scene, "Race Track_2-b");

    const auto low = Parse({"--seed", "0", "--frames", "1", "--volume", "100"});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(low));
    EXPECT_EQ(std::get<AppOptions>(low).seed, std::optional<uint64_t>(0));
    EXPECT_EQ(std::get<AppOptions>(low).frames, std::optional<long>(1));
    EXPECT_EQ(std::get<AppOptions>(low).platform.volume, 100);
    // The picture of the last frame is still taken: the frame is drawn before the run ends.
    const auto lastFrame = Parse({"--screenshot", "a.png", "--frames", "60"});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(lastFrame));
    // 60 is the frame used when --screenshot-frame is absent, so a run of exactly 60 frames is the
    // shortest that is accepted.
    EXPECT_EQ(std::get<AppOptions>(lastFrame).platform.render.screenshotFrame, 60);
}

// Without --quality the window chooses from its driver; with it, the named tier.
TEST(CommandLineParse, QualityNamesATierOrLeavesTheChoiceToTheDriver) {
    const std::pair<std::vector<std::string>, std::optional<RenderQuality>> cases[] = {
        {{}, std::nullopt},
        {{"--quality", "low"}, RenderQuality::Low},
        {{"--quality", "medium"}, RenderQuality::Medium},
        {{"--quality", "high"}, RenderQuality::High},
    };
    for (const auto& [arguments, expected] : cases) {
        const auto parsed = Parse(arguments);
        ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed));
        // An empty optional equals only another empty one, so the first row fails if the parser
        // fills in a tier by itself.
        EXPECT_EQ(std::get<AppOptions>(parsed).platform.render.quality, expected);
    }
}

// The name is well formed, so the parser accepts it and the failure comes from loading: exit code
// 1, not 2.
TEST(GameBinary, AMissingSceneExitsWithOne) {
    const Outcome run = RunGame("--headless --scene NoSuchScene --frames 5");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("NoSuchScene"), std::string::npos) << run.output;
}

// ORBRACE_ASSETS points the game at a test folder whose scene has a misspelled field. The frame
// count makes the run end by itself if the scene were wrongly accepted.
TEST(GameBinary, ABrokenSceneFileExitsWithOneErrorNamingTheFileAndTheField) {
    const Outcome run = RunGame("--headless --scene MisspelledField --frames 600",
                                "ORBRACE_ASSETS=" + (TestData() / "cli").string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    int errorLines = 0;
    std::string errorLine;
    // Walks the output line by line. In "a\nerror: b" the first line ends at 1 and the next starts
    // at 2. No newline follows, so substr takes the rest and start becomes the size, 10, which
    // ends the loop.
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
    // The path counts from 0: the second object, its first component, and the field as the scene
    // file spells it, so the double s must stay.
    EXPECT_NE(errorLine.find("/objects/1/components/0/radiuss"), std::string::npos) << errorLine;
}

TEST(GameBinary, WithoutADisplayTheWindowedGameSaysSoAndSuggestsHeadless) {
    // env removes both display variables and clears the SDL driver setting, so a desktop or driver
    // present where the tests run does not reach the game.
    const Outcome run =
        RunGame("--scene Sandbox --frames 5", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}

// A file that cannot be opened reads as empty text, so the searches below fail as ordinary checks
// when a log is missing.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Headless runs are scripts and tests: their log is on stderr unless they name a file, so
// thousands of them leave nothing behind. A windowed game keeps its file.
TEST(GameBinary, HeadlessRunsLogToAFileOnlyWhenNamed) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbrace-cli-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so `pattern` must be writable and holds the folder's
    // real name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    // RunGame sets XDG_STATE_HOME itself, but this assignment comes later in the same command and
    // wins, so the default log would land in this test's own folder.
    const std::string state = "XDG_STATE_HOME=" + dir.string();
    const std::filesystem::path defaultLog = dir / "orbrace" / "orbrace.log";

    Outcome run = RunGame("--headless --scene Sandbox --frames 2", state);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Scene \"Sandbox\" loaded"), std::string::npos) << run.output;
    // The last run below finds its log at this very path, which shows that the path is the right
    // one to look at here.
    EXPECT_FALSE(std::filesystem::exists(defaultLog));

    // The test does not create the "logs" folder, so the game has to make it for the named file.
    const std::filesystem::path named = dir / "logs" / "run.log";
    run = RunGame("--headless --scene Sandbox --frames 2 --log-file " + named.string(), state);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(ReadFile(named).find("Scene \"Sandbox\" loaded"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(defaultLog));

    // This run fails for want of a display, yet the reason must already be in the default log file
    // by then.
    run = RunGame("--scene Sandbox --frames 2",
                  "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= " + state);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(ReadFile(defaultLog).find("--headless"), std::string::npos);

    std::error_code ignored;
    // With an error code passed in, remove_all does not throw, so a failed clean-up cannot fail
    // the test.
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace
}  // namespace orbrace::test
