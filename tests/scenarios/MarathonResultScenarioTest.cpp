// A marathon lost on the real race scene: the result is stored when the race is decided, so a
// player who closes the game during the end sequence keeps it, and playing the sequence out
// does not store it again.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/ProcessWideValues.h"
#include "modes/MarathonData.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "race/GameManager.h"
#include "race/Stage.h"
#include "scores/ScoreListMarathon.h"
#include "scores/ScoreListMarathonDrawer.h"
#include "support/TestEngine.h"
#include "track/Orb.h"

namespace orbrace::test {
namespace {

namespace fs = std::filesystem;

struct AfterTheDecision {
    const char* name;
    // Frames run after a computer racer has reached the goal, before the game is closed.
    int frames;
    friend void PrintTo(const AfterTheDecision& c, std::ostream* os) { *os << c.name; }
};

class MarathonResultScenario : public ::testing::TestWithParam<AfterTheDecision> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orbrace-marathon-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        PlayerPrefs::Open(dir / "prefs.sqlite3");
        ScoreListMarathonDrawer::ClearLast();
    }
    void TearDown() override {
        ProcessWideValues::Reset();
        Time::SetTimeScale(1.0f);
        fs::remove_all(dir);
    }

    fs::path dir;
};

TEST_P(MarathonResultScenario, IsStoredOnceWhenAComputerWins) {
    auto marathon = std::make_unique<MarathonData>();
    marathon->level = 3;
    marathon->element = Element::Water;  // chosen on level 1: the race starts by itself
    GameManager::modeData = std::move(marathon);
    auto t = std::make_unique<TestEngine>();
    t->LoadScene("Game");
    GameManager* manager = GameManager::I();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(t->FramesUntil([&] { return manager->state == GameState::Ocurring; }, 60 * 20));
    t->Frames(60 * 5);
    Orb* computer = nullptr;
    for (const Ref<Orb>& orb : manager->nonNullOrbArray) {
        if (orb->IsCPU()) {
            computer = orb.Get();
            break;
        }
    }
    ASSERT_NE(computer, nullptr);
    manager->stage->OnReachGoal(*computer);
    ASSERT_EQ(manager->state, GameState::End);
    t->Frames(GetParam().frames);
    // The game is closed: the engine goes, and the store is read again from its file.
    t.reset();
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir / "prefs.sqlite3");

    ScoreListMarathon stored;
    ASSERT_TRUE(stored.Load());
    const auto entries = std::count_if(stored.values().begin(), stored.values().end(),
                                       [](int level) { return level > 0; });
    EXPECT_EQ(entries, 1) << "one run, one entry";
    ASSERT_FALSE(stored.values().empty());
    EXPECT_EQ(stored.values().front(), 3);
    EXPECT_EQ(stored.orbElements().front(), Element::Water);
}

INSTANTIATE_TEST_SUITE_P(Closing, MarathonResultScenario,
                         ::testing::Values(AfterTheDecision{"AtOnce", 0},
                                           AfterTheDecision{"AfterTheWinnersText", 60 * 2},
                                           AfterTheDecision{"AfterTheEndSequence", 60 * 10}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orbrace::test
