// A marathon travels through the tracks: each race won loads the next level on the next
// track, and the run lost on the third is stored with the track it ended on.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/GameSetup.h"
#include "modes/MarathonData.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "race/GameManager.h"
#include "race/Stage.h"
#include "race_types/Tracks.h"
#include "scores/ScoreListMarathon.h"
#include "scores/ScoreListMarathonDrawer.h"
#include "support/TestEngine.h"
#include "track/Orb.h"

namespace orbrace::test {
namespace {

namespace fs = std::filesystem;

// Plays a marathon from choosing the mode to the stored score. The fixture gives the test a
// preferences database in a folder of its own, and the test ends each race by handing an orb to
// the stage's goal handler, then waits for the scene to change. Mode data, current track, last
// score and time scale are process-wide, so TearDown puts them back for the tests that follow.
class MarathonTracksScenario : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so this has to be a writable string, and
        // it holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "orbrace-tracks-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        PlayerPrefs::Open(dir / "prefs.sqlite3");
        ScoreListMarathonDrawer::ClearLast();
    }
    void TearDown() override {
        GameManager::modeData.reset();
        ScoreListMarathonDrawer::ClearLast();
        // The database file lies in `dir`, so it is closed before the folder is removed.
        PlayerPrefs::Close();
        Time::SetTimeScale(1.0f);
        Tracks::current = std::string(Tracks::Default().name);
        fs::remove_all(dir);
    }

    // The first orb of the race that is (or is not) the player's reaches the goal.
    static void FirstToTheGoal(GameManager& manager, bool player) {
        for (const Ref<Orb>& orb : manager.nonNullOrbArray) {
            // With `player` true this takes the first orb whose IsCPU() is false, with `player`
            // false the first computer's.
            if (orb && orb->IsCPU() != player) {
                manager.stage->OnReachGoal(*orb);
                return;
            }
        }
        ADD_FAILURE() << "no such orb";
    }

    fs::path dir;
};

TEST_F(MarathonTracksScenario, TheFirstThreeLevelsRaceOnThreeTracks) {
    const ModeOption option{ModeOption::Kind::Marathon, 1, "Water"};
    GameSetup::ApplyMode(option);
    TestEngine t;
    t.LoadScene(GameSetup::FirstScene(option));
    struct Level {
        const char* scene;
        const char* track;
    };
    const Level levels[] = {{"Game", "meadow"}, {"TrackCanyon", "canyon"}, {"TrackSnow", "snow"}};
    for (int i = 0; i < 3; ++i) {
        const Scene* scene = t.engine.Scenes().ActiveScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->Name(), levels[i].scene) << "level " << i + 1;
        EXPECT_EQ(Tracks::current, levels[i].track) << "level " << i + 1;
        EXPECT_EQ(GameManager::modeData->AsMarathon()->level, i + 1);
        GameManager* manager = GameManager::I();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(t.FramesUntil([&] { return manager->state == GameState::Ocurring; }, 60 * 20))
            << "level " << i + 1;
        t.Frames(60 * 2);
        // Won twice, then lost.
        FirstToTheGoal(*manager, i < 2);
        // Copied out because the wait runs past the scene switch, after which `scene` must not be
        // read.
        const int id = scene->Id();
        ASSERT_TRUE(
            t.FramesUntil([&] { return t.engine.Scenes().ActiveScene()->Id() != id; }, 60 * 12))
            << "level " << i + 1;
    }
    EXPECT_EQ(t.engine.Scenes().ActiveScene()->Name(), "MainMenu");
    ScoreListMarathon stored;
    ASSERT_TRUE(stored.Load());
    // The level reached counts, not the races won: two wins and a loss on level 3 store 3.
    EXPECT_EQ(stored.values().front(), 3);
    EXPECT_EQ(stored.trackNumbers().front(), Tracks::NumberOf("snow"));
}

}  // namespace
}  // namespace orbrace::test
