// Everything a race or a menu leaves behind for the next scene is gone after the one reset.
#include <gtest/gtest.h>

#include "front_end/SceneLoader.h"
#include "game/ProcessWideValues.h"
#include "modes/MarathonData.h"
#include "race/GameManager.h"
#include "race_types/Tracks.h"
#include "scores/ScoreListMarathonDrawer.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

// Each value is first moved off its start value, so a reset that forgot one would fail its own
// expectation below.
TEST(ProcessWideValues, ResetLeavesWhatANewProcessStartsWith) {
    test::TestEngine t;
    Scene& scene = t.EmptyScene();
    scene.CreateObject("GameManager").AddComponent<GameManager>();
    // Both asserts prove that the component has taken the single-instance slot. Without them the
    // last expectation could pass on a slot that was never filled.
    ASSERT_NE(GameManager::I(), nullptr);
    ASSERT_TRUE(GameManager::Active());
    GameManager::modeData = std::make_unique<MarathonData>();
    SceneLoader::levelName = "Game";
    // One assignment sets both names, yet each is checked by itself. The checks tell something
    // only while the default track is not "snow".
    Tracks::current = Tracks::quickRace = "snow";
    ScoreListMarathonDrawer::lastScore = 7;
    ScoreListMarathonDrawer::lastElement = Element::Water;

    ProcessWideValues::Reset();

    EXPECT_EQ(GameManager::modeData, nullptr);
    EXPECT_TRUE(SceneLoader::levelName.empty());
    EXPECT_EQ(Tracks::current, Tracks::Default().name);
    EXPECT_EQ(Tracks::quickRace, Tracks::Default().name);
    EXPECT_FALSE(ScoreListMarathonDrawer::lastScore.has_value());
    EXPECT_EQ(ScoreListMarathonDrawer::lastElement, Element::None);
    EXPECT_FALSE(GameManager::Active()) << "the single-instance slot is empty again";
}

}  // namespace
}  // namespace orbrace
