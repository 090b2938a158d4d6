// The main menu drawn in a window: the title, the menu panel and the high-score table must
// be full pictures with readable letters, not blank or one colour.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "front_end/MainMenuManager.h"
#include "game/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/input/InputManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/setup/Platform.h"
#include "scores/ScoreListMarathon.h"
#include "scores/ScoreListMarathonDrawer.h"
#include "support/PictureCheck.h"
#include "support/TestEngine.h"
#include "support/WindowedEngine.h"
#include "support/XvfbRun.h"

namespace orbrace {
namespace {

// The drawing test runs only when this variable is set. The first test hands its name to
// InXvfbCommand, so a plain run of the whole test program skips the drawing test.
constexpr const char* IN_XVFB = "ORBRACE_MENU_SHOT_TEST_IN_XVFB";
// Set to a folder to keep the pictures there.
constexpr const char* KEEP = "ORBRACE_KEEP_MENU_SHOTS";
// The pixel boxes given to BestCrossings below are measured on a 1280 by 720 picture, so a change
// of either size means measuring them again.
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

TEST(MenuScreenshot, PanelsAreFullPicturesWithLetters) {
    const std::filesystem::path xvfb = test::FindXvfbRun();
    if (xvfb.empty()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    // The pattern names the suite below and not this one, so the child process does not start
    // itself again.
    const std::string command = test::InXvfbCommand(xvfb, IN_XVFB, "MenuScreenshotInXvfb.*");
    EXPECT_EQ(std::system(command.c_str()), 0) << "rerun with: " << command;
}

TEST(MenuScreenshotInXvfb, PanelsAreFullPicturesWithLetters) {
    if (std::getenv(IN_XVFB) == nullptr) {
        GTEST_SKIP() << "runs inside xvfb-run only (started by MenuScreenshot.*)";
    }
    PlayerPrefs::DeleteAll();
    // A table with three runs; the newest, level 3 with Fire, is marked.
    ScoreListMarathon list;
    list.AddScore(5, Element::Water);
    list.AddScore(3, Element::Fire);
    list.AddScore(2, Element::Earth);
    list.Save();
    ScoreListMarathonDrawer::lastScore = 3;
    ScoreListMarathonDrawer::lastElement = Element::Fire;

    test::WindowedEngine windowed(WIDTH, HEIGHT);
    ASSERT_TRUE(windowed.installed);
    Engine& engine = windowed.engine;
    ScriptedInput& script = *windowed.script;
    ASSERT_TRUE(engine.Scenes().LoadScene("MainMenu"));
    engine.ApplySceneSwitch();

    const test::PictureFolder shots(KEEP, "orbrace-menu-shots");
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(1.0 / 60.0);
        }
    };

    frames(90);
    ASSERT_EQ(MainMenuManager::I()->CurrentPanelType(), MenuPanelType::LocalHighScores);
    const test::PictureCheck scores(shots.Shoot(engine, "menu-high-scores"));
    ASSERT_TRUE(scores.Is(WIDTH, HEIGHT));
    EXPECT_GT(scores.Deviation(), 20.0);
    EXPECT_GE(scores.BestCrossings(440, 40, 840, 90, 160.0f), 10) << "no heading";
    // The rows: "01. Level 5" and on, white letters on the dark plate.
    EXPECT_GE(scores.BestCrossings(360, 110, 700, 140, 150.0f), 12) << "no first row";
    EXPECT_GE(scores.BestCrossings(360, 370, 700, 400, 150.0f), 12) << "no eighth row";

    script.Click({WIDTH / 2.0f, HEIGHT / 2.0f});
    frames(90);
    ASSERT_EQ(MainMenuManager::I()->CurrentPanelType(), MenuPanelType::Menu);
    const test::PictureCheck menu(shots.Shoot(engine, "menu-options"));
    ASSERT_TRUE(menu.Is(WIDTH, HEIGHT));
    EXPECT_GT(menu.Deviation(), 20.0);
    // The option labels in the upper half of each plate, the plates' middles 115 pixels
    // apart.
    for (int y : {217, 332, 447, 562}) {
        EXPECT_GE(menu.BestCrossings(262, y - 32, 480, y - 8, 150.0f), 8)
            << "no label on the option at y " << y;
    }

    script.TapKey(KeyCode::Escape);
    frames(90);
    ASSERT_EQ(MainMenuManager::I()->CurrentPanelType(), MenuPanelType::Title);
    const test::PictureCheck title(shots.Shoot(engine, "menu-title"));
    ASSERT_TRUE(title.Is(WIDTH, HEIGHT));
    EXPECT_GT(title.Deviation(), 20.0);
    EXPECT_GE(title.BestCrossings(340, 80, 940, 180, 160.0f), 10) << "no title";
    engine.Shutdown();
    PlayerPrefs::DeleteAll();
    ScoreListMarathonDrawer::ClearLast();
}

}  // namespace
}  // namespace orbrace
