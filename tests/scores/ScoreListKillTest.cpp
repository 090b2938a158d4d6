#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modes/MarathonData.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scores/ScoreListMarathon.h"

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
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            SaveResultsForever(ready[1]);
        }
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        usleep(static_cast<useconds_t>(delay(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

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
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        std::vector<pid_t> children;
        for (int copy = 0; copy < COPIES; ++copy) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(start[1]);
                PlayerPrefs::Open(file);
                char go = 0;
                // All copies wait here until the last one is made, then race for the store.
                if (read(start[0], &go, 1) != 0) {
                    _exit(3);
                }
                for (int n = 0; n < RESULTS_PER_COPY; ++n) {
                    MarathonData marathon;
                    marathon.level = 1 + copy + n * COPIES;
                    marathon.element = ElementOfResult(marathon.level);
                    marathon.SaveLastScore();
                }
                PlayerPrefs::Close();
                _exit(0);
            }
            children.push_back(child);
        }
        close(start[0]);
        close(start[1]);  // end of file: go
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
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
