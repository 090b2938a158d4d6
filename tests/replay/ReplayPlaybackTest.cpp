/*
 * Runs the real game program to record races, plays the replay files back in new processes and
 * checks exit codes and output. The recordings are made once for the suite and shared, so tests
 * work on copies and never change the recorded files. Replays are altered either as decoded values
 * that are written again, which reach the race and diverge, or as damaged bytes, which fail while
 * being read. The last test needs no process and compares two replays in memory.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "replay/ReplayCheck.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"
#include "support/GameBinary.h"
#include "support/ScratchFolder.h"

namespace orbrace::test {
namespace {

// The file is read in binary mode so that every byte arrives unchanged; a file that cannot be
// opened gives an empty string.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The path is in single quotes because the arguments are passed on as one command line. The time
// limit ends a playback that hangs.
GameRun PlayBack(const std::filesystem::path& file) {
    return RunGameBinary("--replay '" + file.string() + "' --headless", "timeout 300");
}

// The replays of a marathon run (a bot's card presses are its inputs), recorded once for
// the tests below.
class ReplayPlayback : public ::testing::Test {
protected:
    // Recording is slow, so it happens once, and the folder and race lines have to be static to be
    // reachable from here. The output of both runs is kept together, as the race lines are later
    // compared with the replays.
    static void SetUpTestSuite() {
        folder_ = FreshFolder("replay-playback");
        const GameRun run = RunGameBinary(
            "simulate --races 2 --seed 6 --jobs 2 --marathon-level 2 "
            "--replays '" +
                (folder_ / "marathon").string() + "'",
            "timeout 600");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        raceLines_ = run.output;
        const GameRun quick = RunGameBinary(
            "simulate --races 1 --seed 6 --jobs 1 --replays '" + (folder_ / "quick").string() + "'",
            "timeout 600");
        ASSERT_EQ(quick.exitCode, 0) << quick.output;
        raceLines_ += quick.output;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

    static std::filesystem::path Recorded(const char* kind, int race) {
        // The number is put behind five fixed zeros, so this works for races 1 to 9: race 2 is
        // race-000002.replay.
        return folder_ / kind / ("race-00000" + std::to_string(race) + ".replay");
    }

    static inline std::filesystem::path folder_;
    static inline std::string raceLines_;
};

// Played again, a recorded race ends with the winner and the time it had, and every orb at
// every checkpoint where it was.
TEST_F(ReplayPlayback, RecordedRacesEndAsRecorded) {
    for (const auto& [kind, race] : {std::pair{"marathon", 1}, {"marathon", 2}, {"quick", 1}}) {
        const std::filesystem::path file = Recorded(kind, race);
        const Result<Replay> replay = ReplayReader::Read(file);
        ASSERT_TRUE(replay.Ok()) << replay.ErrorMessage();
        ASSERT_NE(replay.Value().winner, 0) << file;
        // A checkpoint every hundredth step of the race.
        EXPECT_EQ(replay.Value().checkpoints.size(),
                  (replay.Value().lastStep - 1) / Replay::CHECKPOINT_INTERVAL)
            << file;
        // The count above leaves out the step that ends the race: with an interval of 100, a race
        // ending at step 225 has two checkpoints and one ending at step 200 has only the one at
        // 100.
        EXPECT_EQ(replay.Value().checkpoints.back().positions.size(), 4u);
        // Only the marathon was recorded with card plays, so its inputs must not be empty and
        // those of the quick race must be.
        EXPECT_EQ(replay.Value().inputs.empty(), std::string(kind) == "quick") << file;
        EXPECT_LT(std::filesystem::file_size(file), 8000u);

        const GameRun run = PlayBack(file);
        EXPECT_EQ(run.exitCode, 0) << file << "\n" << run.output;
        std::smatch match;
        // regex_match has to cover the whole output, so any extra line, such as a warning, fails
        // the test too.
        ASSERT_TRUE(std::regex_match(
            run.output, match,
            std::regex(R"(info: Replay matches: Player ([1-4]) won in ([0-9.]+)s!\n)")))
            << run.output;
        EXPECT_EQ(std::stoi(match[1]), replay.Value().winner);
        // The race line of the same race: its winner and time.
        const std::regex raceLine("race " + std::to_string(race) + ": Player " + match[1].str() +
                                  R"( \([A-Za-z]+, [A-Za-z0-9 ]+\) won in )" +
                                  std::to_string(static_cast<int>(replay.Value().raceSeconds)));
        // The time is cut to whole seconds and the search leaves the rest open: 61.5 s is looked
        // for as "won in 61".
        EXPECT_TRUE(std::regex_search(raceLines_, raceLine)) << raceLines_;
    }
}

// A replay that does not give its race again says where the race first went another way, in
// one error line, and fails.
TEST_F(ReplayPlayback, ARaceThatGoesAnotherWayIsOneErrorLine) {
    const Result<Replay> recorded = ReplayReader::Read(Recorded("marathon", 1));
    ASSERT_TRUE(recorded.Ok()) << recorded.ErrorMessage();
    struct Case {
        const char* name;
        void (*change)(Replay&);
        std::string expected;
    };
    // The cases diverge at different places. Another seed shows at the very first checkpoint,
    // missing card plays at some later or equal multiple of 100, and a changed time only in the
    // result, because every position still agrees.
    const std::vector<Case> cases = {
        {"another seed", [](Replay& r) { r.seed ^= 1; },
         R"(diverged at physics step 100: orb [1-4] is at \(.*\), recorded at \(.*\))"},
        {"the bot's card plays left out", [](Replay& r) { r.inputs.clear(); },
         R"(diverged at physics step [0-9]+00: orb [1-4] is at)"},
        {"another winning time", [](Replay& r) { r.raceSeconds += 0.5; },
         "diverged at physics step [0-9]+: Player [1-4] won in [0-9.]+s at step [0-9]+, "
         "recorded Player [1-4] won in [0-9.]+s at step [0-9]+"},
    };
    const std::filesystem::path folder = folder_ / "changed";
    for (const Case& c : cases) {
        Replay changed = recorded.Value();
        c.change(changed);
        const std::filesystem::path file = folder / "changed.replay";
        // The changed replay is encoded afresh and so is a well-formed file: the failure has to
        // come from the race itself and not from the reader.
        ASSERT_TRUE(ReplayWriter::Write(changed, file).Ok());
        const GameRun run = PlayBack(file);
        EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.output;
        const auto errors = run.ErrorLines();
        ASSERT_EQ(errors.size(), 1u) << c.name << "\n" << run.output;
        EXPECT_EQ(run.output, errors[0] + "\n") << c.name;
        EXPECT_TRUE(std::regex_search(errors[0], std::regex(c.expected))) << c.name << "\n"
                                                                          << errors[0];
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    }
}

// A file that is no readable replay is refused before any race, in one line naming the file.
TEST_F(ReplayPlayback, DamagedFilesAreRefusedInOneLine) {
    const std::string good = Slurp(Recorded("quick", 1));
    const Result<Replay> recorded = ReplayReader::Decode(good, "good");
    ASSERT_TRUE(recorded.Ok());
    Replay backwards = recorded.Value();
    // The inputs are numbered from 1 in messages, so the second entry, at step 150 after step 200,
    // is the one reported as input 2.
    backwards.inputs = {{200, ReplayInput::Kind::Pause, 0, 0},
                        {150, ReplayInput::Kind::Resume, 0, 0}};
    Replay pastTheHand = recorded.Value();
    // Card indexes start at 0, so the size of the hand is the first index that is out of range.
    pastTheHand.inputs = {{200, ReplayInput::Kind::PlayCard, 2, Replay::MAX_CARDS_IN_HAND}};
    std::string newer = good;
    // The byte at offset 8 carries the format version. The message expected below names version 4,
    // so that text has to change whenever the current version is raised.
    newer[8] = static_cast<char>(ReplayFormat::CURRENT_VERSION + 1);
    std::string flipped = good;
    // One flipped bit just behind the header falls in the race section, and the reader has to
    // notice it there.
    flipped[ReplayFormat::HEADER_SIZE + 10] ^= 0x01;
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    // The cuts are found by searching for the section tags, so they follow the data if a section
    // grows. Cutting at a tag removes that section whole, while cutting some bytes after it leaves
    // the section begun but incomplete.
    const std::vector<Case> cases = {
        {"empty", "", "the file is empty"},
        {"truncated in the race section", good.substr(0, 30), "truncated in the race section"},
        {"truncated in the inputs section", good.substr(0, good.find("INPT") + 10),
         "truncated in the inputs section"},
        {"truncated in the checkpoints section", good.substr(0, good.find("CHKP") + 100),
         "truncated in the checkpoints section"},
        {"truncated before the result", good.substr(0, good.find("RSLT")),
         "truncated before the result section"},
        {"truncated in the result section", good.substr(0, good.find("RSLT") + 12),
         "truncated in the result section"},
        {"a flipped byte in the race setup", flipped, "the race section is damaged"},
        {"an unknown version", newer, "format version 4 is unknown"},
        {"a step going backwards", ReplayWriter::Encode(backwards),
         "input 2 is at physics step 150, before step 200"},
        {"a card index out of range", ReplayWriter::Encode(pastTheHand),
         "input 1 names card 256, past the 256 cards"},
    };
    const std::filesystem::path file = folder_ / "damaged.replay";
    for (const Case& c : cases) {
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the game opens the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        const GameRun run = PlayBack(file);
        EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.output;
        const std::string start =
            "error: Cannot read the replay " + file.string() + ": " + c.expected;
        EXPECT_EQ(run.output.rfind(start, 0), 0u) << c.name << "\n" << run.output;
        // The first line break being the last character means that the output is exactly one line.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << c.name << "\n" << run.output;
    }
}

// A replay asked for wrongly is a usage error of one line, before any file is read.
TEST_F(ReplayPlayback, UsageErrorsAreOneLine) {
    const std::string file = "'" + Recorded("quick", 1).string() + "'";
    // The lone literal is wrapped in std::string because all elements of the list need the same
    // type. Each entry uses a recording that is valid, or none at all, so only the arguments can
    // be at fault.
    for (const std::string& arguments :
         {"--replay " + file + " --laps 3", std::string("--replay"),
          "--replay " + file + " --headless --laps 3",
          "--replay " + file + " --replay " + file + " --headless"}) {
        const GameRun run = RunGameBinary(arguments, "timeout 60");
        // Exit code 2 sets a wrong command line apart from a replay that fails, which ends with 1.
        EXPECT_EQ(run.exitCode, 2) << arguments << "\n" << run.output;
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << arguments << "\n" << run.output;
    }
}

// Where a race played again first stops being the recorded one: the first checkpoint with an
// orb more than the tolerance away on any axis, else the end.
TEST(ReplayComparison, FirstDifferenceIsTheFirstCheckpointOrTheEnd) {
    Replay recorded;
    recorded.checkpoints = {{100, {{0, 0, 0}, {1, 1, 1}}}, {200, {{0, 0, 0}, {2, 2, 2}}}};
    recorded.winner = 2;
    recorded.raceSeconds = 4.5;
    recorded.lastStep = 225;
    struct Case {
        const char* name;
        void (*change)(Replay&);
        const char* expected;  // empty: the same race
    };
    // The two small shifts lie on either side of the tolerance: 0.00005 is accepted and 0.0003 is
    // reported.
    const std::vector<Case> cases = {
        {"the same", [](Replay&) {}, ""},
        {"within the tolerance", [](Replay& r) { r.checkpoints[1].positions[1].y += 0.5e-4f; }, ""},
        {"an orb away at the second checkpoint",
         [](Replay& r) { r.checkpoints[1].positions[1].z -= 3e-4f; },
         "physics step 200: orb 2 is at (2, 2, 1.9997), recorded at (2, 2, 2)"},
        {"two orbs away: the first named",
         [](Replay& r) {
             // The second orb is moved farther, yet the first is expected, so the order of the
             // orbs decides and not the distance.
             r.checkpoints[0].positions[0].x = 1.0f;
             r.checkpoints[0].positions[1].x = 5.0f;
         },
         "physics step 100: orb 1 is at (1, 0, 0), recorded at (0, 0, 0)"},
        {"an orb missing", [](Replay& r) { r.checkpoints[0].positions.pop_back(); },
         "physics step 100: orb 2 is not in the race"},
        {"ended early",
         [](Replay& r) {
             // The played race lacks the checkpoint at step 200, so the difference is reported at
             // that recorded step and not at 150, where the race ended.
             r.checkpoints.pop_back();
             r.lastStep = 150;
         },
         "physics step 200: the race ended at step 150"},
        {"another winner", [](Replay& r) { r.winner = 1; },
         "physics step 225: Player 1 won in 4.5s at step 225, recorded Player 2 won in 4.5s at "
         "step 225"},
        {"a later finish", [](Replay& r) { r.lastStep = 230; },
         "physics step 225: Player 2 won in 4.5s at step 230, recorded Player 2 won in 4.5s at "
         "step 225"},
    };
    for (const Case& c : cases) {
        Replay played = recorded;
        c.change(played);
        // With all checkpoints equal, the winner, time and last step are compared, and the
        // difference is named by the recorded last step: a finish at 230 is still reported at 225.
        // No difference gives an empty optional, which reads as "" here.
        const auto difference = ReplayCheck::FirstDifference(recorded, played);
        EXPECT_EQ(difference.value_or(""), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace orbrace::test
