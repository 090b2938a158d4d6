// The real game in a virtual X server of 800x600, worked with X keyboard events alone (XTest,
// no pointer): the default window fits the screen; from the intro into the menu, a quick
// race set up by keys with panel 2 changed, paused with Escape, left through the pause menu,
// a screenshot with F12 and out with Escape; and a marathon picked by Enter, a card played
// with Down and Enter, run until a race is lost and the table shows it. What is checked is what the
// game leaves: its window, its log, its preference store and its picture.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/prefs/PreferenceStore.h"
#include "race_types/PlayerType.h"
#include "support/PictureCheck.h"
#include "support/Processes.h"

// Last: X11's macros (None, Status, Bool) would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace orbrace {
namespace {

namespace fs = std::filesystem;

constexpr const char* IN_XVFB = "ORBRACE_KEYBOARD_ONLY_IN_XVFB";
constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;

// Each flow in a virtual X server of its own, so the two can run side by side.
void RunInXvfb(const std::string& inner) {
    const std::string command = test::InXvfbCommand(
        IN_XVFB, "KeyboardOnlyInXvfb." + inner,
        std::to_string(SCREEN_WIDTH) + "x" + std::to_string(SCREEN_HEIGHT) + "x24");
    if (command.empty()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const test::CommandOutcome run = test::RunCommand(command);
    EXPECT_EQ(run.exitCode, 0) << "rerun with: " << command << "\n" << run.output;
}

TEST(KeyboardOnly, AQuickRaceByKeysInAnEightHundredBySixHundredScreen) {
    RunInXvfb("FromTheIntroThroughAQuickRaceAndBackByKeysAlone");
}

// Runs until the player loses a race: about a minute and a half of real time.
TEST(KeyboardOnly, AMarathonByKeysInAnEightHundredBySixHundredScreen) {
    RunInXvfb("AMarathonPickedAndPlayedByKeysEndsInTheHighScoreTable");
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class KeyboardOnlyInXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv(IN_XVFB) == nullptr) {
            GTEST_SKIP() << "runs inside xvfb-run only (started by KeyboardOnly.*)";
        }
        dir_ = fs::temp_directory_path() / ("orbrace-keys-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "pictures");
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
    }
    void TearDown() override {
        if (game_ > 0) {
            kill(game_, SIGKILL);
            waitpid(game_, nullptr, 0);
        }
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
        if (!dir_.empty()) {
            fs::remove_all(dir_);
        }
    }

    void StartGame() {
        game_ = fork();
        ASSERT_GE(game_, 0);
        if (game_ == 0) {
            const std::string dir = dir_.string();
            setenv("XDG_STATE_HOME", dir.c_str(), 1);
            setenv("XDG_DATA_HOME", dir.c_str(), 1);
            setenv("XDG_PICTURES_DIR", (dir_ / "pictures").c_str(), 1);
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            const std::string prefs = (dir_ / "prefs.sqlite3").string();
            const std::string log = (dir_ / "game.log").string();
            execl(ORBRACE_BINARY, ORBRACE_BINARY, "--prefs", prefs.c_str(), "--log-file",
                  log.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    std::string Log() const { return ReadAll(dir_ / "game.log"); }
    // Waits (up to `seconds` of real time) for the `count`th appearance of `line` in the log.
    bool WaitForLog(const std::string& line, int count = 1, int seconds = 60) {
        for (int i = 0; i < seconds * 10; ++i) {
            const std::string text = Log();
            int seen = 0;
            for (size_t at = text.find(line); at != std::string::npos;
                 at = text.find(line, at + 1)) {
                ++seen;
            }
            if (seen >= count) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // The game's top-level window, found by its title.
    ::Window FindGameWindow() {
        for (int tries = 0; tries < 100; ++tries) {
            ::Window root = 0;
            ::Window parent = 0;
            ::Window* children = nullptr;
            unsigned int count = 0;
            XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
            ::Window found = 0;
            for (unsigned int i = 0; i < count && found == 0; ++i) {
                char* name = nullptr;
                if (XFetchName(display_, children[i], &name) != 0 && name != nullptr) {
                    if (std::string(name) == "Orb Race") {
                        found = children[i];
                    }
                    XFree(name);
                }
            }
            if (children != nullptr) {
                XFree(children);
            }
            if (found != 0) {
                return found;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return 0;
    }
    // A real key press and release, held for a few frames of the game.
    void Key(KeySym key, int afterMs = 600) {
        const unsigned int code = XKeysymToKeycode(display_, key);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XSync(display_, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XSync(display_, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
    }

    fs::path dir_;
    Display* display_ = nullptr;
    pid_t game_ = -1;
};

TEST_F(KeyboardOnlyInXvfb, FromTheIntroThroughAQuickRaceAndBackByKeysAlone) {
    StartGame();
    const ::Window window = FindGameWindow();
    ASSERT_NE(window, 0u) << Log();
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    EXPECT_LE(attributes.width, SCREEN_WIDTH * 9 / 10) << "the default window fits the screen";
    EXPECT_LE(attributes.height, SCREEN_HEIGHT * 9 / 10);
    // No window manager: the keyboard goes where the focus is put.
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);

    ASSERT_TRUE(WaitForLog("Scene \"MainMenu\" loaded")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Key(XK_Return, 1500);  // the title opens the menu, on Marathon
    Key(XK_Down);          // Quick race
    Key(XK_Return);
    ASSERT_TRUE(WaitForLog("Scene \"Game\" loaded")) << Log();
    ASSERT_TRUE(WaitForLog("The players are chosen on the player selection")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Key(XK_Down);   // panel 2
    Key(XK_Right);  // CPU Easy to CPU Normal
    Key(XK_Right);  // CPU Hard
    Key(XK_Left);   // back to CPU Normal
    for (int i = 0; i < 4; ++i) {
        Key(XK_Down);  // panels 3, 4, the track, then Race!
    }
    Key(XK_Return);
    ASSERT_TRUE(WaitForLog("The race starts")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Key(XK_Escape, 1000);  // pause: the menu shows with Resume focused
    Key(XK_Down);          // Exit
    Key(XK_Return);
    ASSERT_TRUE(WaitForLog("Scene \"MainMenu\" loaded", 2)) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Key(XK_F12, 1500);
    Key(XK_Escape, 1500);  // the title
    Key(XK_Escape);        // and out
    int status = 0;
    for (int i = 0; i < 100 && waitpid(game_, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(WIFEXITED(status)) << "Escape on the title quits the game: " << Log();
    game_ = -1;
    EXPECT_EQ(WEXITSTATUS(status), 0) << Log();
    EXPECT_EQ(Log().find("error:"), std::string::npos) << Log();

    PreferenceStore store(dir_ / "prefs.sqlite3");
    EXPECT_EQ(store.GetInt("PlayerInput2"), static_cast<int>(PlayerType::CPUNormal))
        << "panel 2 was changed by keys and confirmed";
    EXPECT_EQ(store.GetInt("PlayerInput3"), static_cast<int>(PlayerType::CPUEasy));

    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(dir_ / "pictures")) {
        const test::PictureCheck picture(entry.path());
        EXPECT_EQ(picture.Size(), glm::ivec2(attributes.width, attributes.height));
        EXPECT_GT(picture.Deviation(), 10.0) << "the menu, not a blank picture";
        ++pictures;
    }
    EXPECT_EQ(pictures, 1) << "F12 saved one picture in the pictures folder";
    EXPECT_NE(Log().find("Screenshot saved"), std::string::npos) << Log();
}

TEST_F(KeyboardOnlyInXvfb, AMarathonPickedAndPlayedByKeysEndsInTheHighScoreTable) {
    StartGame();
    const ::Window window = FindGameWindow();
    ASSERT_NE(window, 0u) << Log();
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);

    ASSERT_TRUE(WaitForLog("Scene \"MainMenu\" loaded")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Key(XK_Return, 1500);  // the title opens the menu, on Marathon
    Key(XK_Return);
    ASSERT_TRUE(WaitForLog("Scene \"Game\" loaded")) << Log();
    ASSERT_TRUE(WaitForLog("The player picks an orb")) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Key(XK_Return);  // the first orb, focused when the pick opens
    ASSERT_TRUE(WaitForLog("The race starts")) << Log();
    // The first card comes at 5 s: chosen with Down, played with Enter. Then the player lets
    // the cards pile up, which slows the orb, until a race is lost.
    std::this_thread::sleep_for(std::chrono::milliseconds(6500));
    Key(XK_Down, 300);
    Key(XK_Return);
    ASSERT_TRUE(WaitForLog("Scene \"MainMenu\" loaded", 2, 600)) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    Key(XK_F12, 1500);  // the high-score table the menu opens on
    Key(XK_Return, 1500);
    Key(XK_Escape, 1500);
    Key(XK_Escape);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(game_, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(WIFEXITED(status)) << Log();
    game_ = -1;
    EXPECT_EQ(Log().find("error:"), std::string::npos) << Log();

    PreferenceStore store(dir_ / "prefs.sqlite3");
    EXPECT_GE(store.GetInt("Impl10-0"), 1) << "the run is in the table";
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(dir_ / "pictures")) {
        EXPECT_GT(test::PictureCheck(entry.path()).Deviation(), 10.0);
        ++pictures;
    }
    EXPECT_EQ(pictures, 1);
}

}  // namespace
}  // namespace orbrace
