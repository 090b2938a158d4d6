#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modes/MarathonData.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scores/ScoreListMarathon.h"
#include "support/Processes.h"

namespace orbrace {
namespace {

namespace fs = std::filesystem;

// Result n of the run below: level n with the elements in turn.
Element ElementOfResult(int n) {
    return static_cast<Element>(1 + n % 4);
}

// The table after results 1..n were entered into an empty one: the ten highest, best first.
void ExpectTableAfter(int n, const ScoreListMarathon& list) {
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const int level = n - i;
        EXPECT_EQ(list.values()[i], level > 0 ? level : 0);
        EXPECT_EQ(list.orbElements()[i], level > 0 ? ElementOfResult(level) : Element::None);
    }
}

class ScoreListKillTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orbrace-scores-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.sqlite3";
    }
    void TearDown() override {
        PlayerPrefs::Close();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Enters the next result, as the end of a marathon does, again and again until killed;
    // says so on `ready` once the first of them is stored, so that the kill, however late
    // a crowded machine runs the child, lands among saves and not before them.
    [[noreturn]] void SaveResultsForever(int ready) const {
        PlayerPrefs::Open(file);
        for (bool first = true;; first = false) {
            SaveNextResult();
            const char saved = 1;
            if (first && write(ready, &saved, 1) != 1) {
                _exit(1);
            }
        }
    }
    static void SaveNextResult() {
        ScoreListMarathon list;
        list.Load();
        MarathonData marathon;
        marathon.level = list.values()[0] + 1;
        marathon.element = ElementOfResult(marathon.level);
        marathon.SaveLastScore();
    }

    fs::path dir;
    fs::path file;
};

// Every read-back after a kill is the table before some save or after it, never a mix of
// the two, and no save reported complete is lost.
TEST_F(ScoreListKillTest, KilledWhileSavingLeavesTheOldOrTheNewTable) {
    constexpr int ROUNDS = 50;
    // Long enough for several saves after the first; the point of the kill within a save is
    // what varies.
    constexpr int MAX_DELAY_US = 20000;
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delay(0, MAX_DELAY_US);
    int results = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const test::ReportingChild child =
            test::ForkReporting([&](int ready) { SaveResultsForever(ready); });
        ASSERT_GE(child.pid, 0);
        char go = 0;
        ASSERT_EQ(read(child.reports, &go, 1), 1);
        close(child.reports);
        usleep(static_cast<useconds_t>(delay(random)));
        ASSERT_TRUE(test::KillAndReap(child.pid));

        PlayerPrefs::Open(file);
        ScoreListMarathon list;
        const bool saved = list.Load();
        PlayerPrefs::Close();
        const int now = list.values()[0];
        EXPECT_EQ(saved, now > 0);
        EXPECT_GT(now, results) << "a save completed in this round is lost";
        ExpectTableAfter(now, list);
        if (HasFailure()) {
            return;
        }
        results = now;
    }
}

// Copies of the game on one store, ending their marathons at the same moment: every result
// is entered, none overwritten by a copy that read the table before it was there.
TEST_F(ScoreListKillTest, CopiesSavingTogetherLoseNoResult) {
    constexpr int COPIES = 5;
    constexpr int RESULTS_PER_COPY = 2;  // ten in all: the whole table
    constexpr int ROUNDS = 6;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove(file);
        // Each copy has its store open when they all go, and races the others to save.
        const auto openStore = [&](int) { PlayerPrefs::Open(file); };
        const std::vector<int> codes = test::RunCopiesTogether(
            COPIES,
            [&](int copy) {
                for (int n = 0; n < RESULTS_PER_COPY; ++n) {
                    MarathonData marathon;
                    marathon.level = 1 + copy + n * COPIES;
                    marathon.element = ElementOfResult(marathon.level);
                    marathon.SaveLastScore();
                }
                PlayerPrefs::Close();
                return 0;
            },
            openStore);
        EXPECT_EQ(codes, std::vector<int>(COPIES, 0));
        PlayerPrefs::Open(file);
        ScoreListMarathon list;
        EXPECT_TRUE(list.Load());
        PlayerPrefs::Close();
        ExpectTableAfter(COPIES * RESULTS_PER_COPY, list);
        if (HasFailure()) {
            return;
        }
    }
}

}  // namespace
}  // namespace orbrace
