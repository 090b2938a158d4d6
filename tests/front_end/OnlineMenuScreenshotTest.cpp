// The Online race panels drawn in a window: Host / Join / Back, the join form and the hosted
// lobby must be full pictures with readable letters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "front_end/MainMenuManager.h"
#include "front_end/OnlineScreen.h"
#include "front_end/OnlineSession.h"
#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "support/PictureCheck.h"
#include "support/WindowedEngine.h"
#include "support/XvfbRun.h"

namespace orbrace {
namespace {

// Handed to the child process by the outer test and looked up by the inner one, which skips
// without it.
constexpr const char* IN_XVFB = "ORBRACE_ONLINE_SHOT_TEST_IN_XVFB";
// Set to a folder to keep the pictures there.
constexpr const char* KEEP = "ORBRACE_KEEP_MENU_SHOTS";
// The boxes searched for letters are pixels of a picture of this size.
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

// Passes when the child process exits with 0; the drawing and its checks happen there.
TEST(OnlineMenuScreenshot, PanelsAreFullPicturesWithLetters) {
    const std::filesystem::path xvfb = test::FindXvfbRun();
    if (xvfb.empty()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const std::string command = test::InXvfbCommand(xvfb, IN_XVFB, "OnlineMenuScreenshotInXvfb.*");
    EXPECT_EQ(std::system(command.c_str()), 0) << "rerun with: " << command;
}

TEST(OnlineMenuScreenshotInXvfb, PanelsAreFullPicturesWithLetters) {
    if (std::getenv(IN_XVFB) == nullptr) {
        GTEST_SKIP() << "runs inside xvfb-run only (started by OnlineMenuScreenshot.*)";
    }
    PlayerPrefs::DeleteAll();
    // Must follow DeleteAll, which would wipe it, and come before the scene is loaded, so that the
    // online screen finds it.
    PlayerPrefs::SetInt(OnlineScreen::PORT_KEY, 0);
    test::WindowedEngine windowed(WIDTH, HEIGHT);
    ASSERT_TRUE(windowed.installed);
    Engine& engine = windowed.engine;
    ASSERT_TRUE(engine.Scenes().LoadScene("MainMenu"));
    engine.ApplySceneSwitch();

    const test::PictureFolder shots(KEEP, "orbrace-online-shots");
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(1.0 / 60.0);
        }
    };
    // A picture with letters in the band of its heading and in its middle.
    const auto check = [&](const std::string& name) {
        // A failed ASSERT in here leaves only this lambda; the test goes on to the next panel,
        // which is why the messages carry the picture's name.
        const test::PictureCheck shot(shots.Shoot(engine, name));
        ASSERT_TRUE(shot.Is(WIDTH, HEIGHT)) << name;
        EXPECT_GT(shot.Deviation(), 20.0) << name;
        EXPECT_GE(shot.BestCrossings(340, 40, 940, 200, 150.0f), 8) << "no heading on " << name;
        EXPECT_GE(shot.BestCrossings(120, 300, 1160, 420, 150.0f), 8) << "no letters in " << name;
    };

    frames(30);
    MainMenuManager* menu = MainMenuManager::I();
    ASSERT_NE(menu, nullptr);
    // The handlers are called directly, so this test doesn't depend on where the buttons stand.
    menu->OnOnlineClick();
    // Ninety steps are one and a half seconds of game time, for the fade to end before the picture
    // is taken.
    frames(90);
    ASSERT_EQ(menu->CurrentPanelType(), MenuPanelType::Online);
    check("online");
    menu->OnJoinClick();
    frames(90);
    ASSERT_EQ(menu->CurrentPanelType(), MenuPanelType::Join);
    check("join");
    menu->OnBackClick();
    frames(90);
    // Hosting starts from the Online panel, so the join form is left by Back first, with time for
    // that change to finish.
    SceneManager::I().FindObjectOfType<OnlineScreen>()->OnHostClick();
    frames(120);
    ASSERT_EQ(menu->CurrentPanelType(), MenuPanelType::Lobby);
    check("lobby");
    // The session is ended while the engine still runs, and the preferences are wiped last so the
    // port set above doesn't stay behind.
    OnlineSession::End();
    engine.Shutdown();
    PlayerPrefs::DeleteAll();
}

}  // namespace
}  // namespace orbrace
