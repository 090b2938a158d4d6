/*
 * Checks where replays are kept, how saved ones are named and which are dropped when there are too
 * many. The fixture points XDG_DATA_HOME at a private folder, so the library works on real files
 * without touching the player's data. Races are built in memory and moments are passed in
 * explicitly, so the expected file names can be written out in full.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "replay/ReplayLibrary.h"
#include "replay/ReplayWriter.h"

namespace orbrace {
namespace {

namespace fs = std::filesystem;

// XDG_DATA_HOME pointed at an empty folder of the test's own while it lives.
class ReplayLibraryTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side apart, and the folder is removed
    // first in case an earlier process with the same id left one behind.
    void SetUp() override {
        home_ = fs::path(::testing::TempDir()) / ("replay-library-" + std::to_string(::getpid()));
        fs::remove_all(home_);
        // An empty optional means that the variable was not set at all, so TearDown can unset it
        // again instead of leaving it set to an empty value.
        if (const char* old = std::getenv("XDG_DATA_HOME")) {
            old_ = old;
        }
        ::setenv("XDG_DATA_HOME", home_.c_str(), 1);
    }
    void TearDown() override {
        if (old_) {
            ::setenv("XDG_DATA_HOME", old_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        fs::remove_all(home_);
    }

    static Replay Race(Replay::Mode mode, uint8_t winner) {
        Replay replay;
        replay.scene = "Game";
        replay.mode = mode;
        if (mode == Replay::Mode::Marathon) {
            replay.marathonLevel = 2;
            replay.marathonElement = Element::Air;
        }
        replay.racers = {PlayerType::Keyboard};
        replay.winner = winner;
        replay.raceSeconds = 61.5;
        return replay;
    }

    static std::vector<std::string> Saved() {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(ReplayLibrary::Folder())) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no defined order. Saved names start with their date, so sorting
        // also puts the oldest save first.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path home_;
    std::optional<std::string> old_;
};

// 2027-01-03 01:25:33 in the test's local time.
std::chrono::system_clock::time_point At(int second) {
    std::tm local{};
    // Years in std::tm count from 1900 and months from 0, so 127 and 0 mean January 2027.
    local.tm_year = 127;
    local.tm_mon = 0;
    local.tm_mday = 3;
    local.tm_hour = 1;
    local.tm_min = 25;
    local.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies in the local time
    // zone.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

TEST_F(ReplayLibraryTest, TheLastReplayLivesInTheDataFolder) {
    EXPECT_EQ(ReplayLibrary::LastReplay(), home_ / "orbrace" / "replays" / "last.replay");
}

TEST_F(ReplayLibraryTest, SavedReplaysAreNamedByDateModeAndWinner) {
    struct Case {
        Replay::Mode mode;
        uint8_t winner;
        const char* expected;
    };
    for (const Case& c :
         {Case{Replay::Mode::QuickRace, 3, "2027-01-03_01-25-33_quick-race_player-3.replay"},
          Case{Replay::Mode::Marathon, 1, "2027-01-03_01-25-33_marathon_player-1.replay"},
          Case{Replay::Mode::QuickRace, 0, "2027-01-03_01-25-33_quick-race_no-winner.replay"}}) {
        EXPECT_EQ(ReplayLibrary::SavedName(Race(c.mode, c.winner), At(33)), c.expected);
    }
}

TEST_F(ReplayLibraryTest, SavingCopiesTheLastReplayAndKeepsTheNewestFifty) {
    EXPECT_FALSE(ReplayLibrary::SaveLast(At(0)).Ok()) << "nothing to save yet";
    ASSERT_TRUE(ReplayWriter::Write(Race(Replay::Mode::QuickRace, 2), ReplayLibrary::LastReplay()));
    // A file of the player's own in the folder is none of the saved ones.
    std::ofstream(ReplayLibrary::Folder() / "notes.txt") << "mine";
    // These 52 saves and the one after them make 53, so the three oldest, from seconds 0 to 2,
    // have to go.
    for (int second = 0; second < 52; ++second) {
        const Result<fs::path> saved = ReplayLibrary::SaveLast(At(second));
        ASSERT_TRUE(saved.Ok()) << saved.ErrorMessage();
    }
    // Twice in one second: neither is lost.
    const Result<fs::path> again = ReplayLibrary::SaveLast(At(51));
    ASSERT_TRUE(again.Ok()) << again.ErrorMessage();
    EXPECT_EQ(again.Value().filename(), "2027-01-03_01-25-51_quick-race_player-2-2.replay");
    const std::vector<std::string> names = Saved();
    ASSERT_EQ(names.size(), ReplayLibrary::MAX_SAVED + 2) << "50 saved, the last one, the notes";
    // Digits sort before letters, so the first name is the oldest save left, the one from second
    // 3, and not one of the two other files.
    EXPECT_EQ(names.front(), "2027-01-03_01-25-03_quick-race_player-2.replay");
    EXPECT_NE(std::find(names.begin(), names.end(), "last.replay"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "notes.txt"), names.end());
}

}  // namespace
}  // namespace orbrace
