// A quick race in a real window on a virtual X server: the window shrunk to a pixel and back,
// its focus taken by another window and the window minimised, as a player's desktop does it.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "game/GameSetup.h"
#include "game/ProcessWideValues.h"
#include "modes/QuickRaceData.h"
#include "platform/core/AppFocus.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/render/sdl/SdlWindow.h"
#include "platform/setup/Platform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "race/GameManager.h"
#include "race_types/PlayerType.h"
#include "race_ui/CanvasController.h"
#include "race_ui/HUD.h"
#include "race_ui/PauseMenu.h"
#include "support/PictureCheck.h"
#include "support/Processes.h"
#include "support/TestEngine.h"

// Last: Xlib's macros (Status, None, Bool) would clash with names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

// Xlib's name for "now" would also rewrite the race clock's CurrentTime().
constexpr ::Time X_NOW = CurrentTime;
#undef CurrentTime

namespace orbrace::test {
namespace {

namespace fs = std::filesystem;

// Marks the inner run. Without it the fixture skips, so running the whole test program on a
// desktop opens no window.
constexpr const char* IN_XVFB = "ORBRACE_WINDOWED_RACE_IN_XVFB";

// Starts each inner test in a process of its own under a virtual X server. The names listed must
// match the fixture's tests below.
TEST(WindowedRace, SurvivesWhatTheDesktopDoesToTheWindow) {
    for (const char* inner :
         {"ShrunkToAPixelAndBackKeepsRacingAndTheHudInPlace", "LosingTheFocusOrMinimisingPauses"}) {
        // The virtual screen is 640 by 480 at 24 bits, which leaves room for the 320 by 240
        // window.
        const std::string command =
            InXvfbCommand(IN_XVFB, std::string("WindowedRaceInXvfb.") + inner, "640x480x24");
        if (command.empty()) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        const CommandOutcome run = RunCommand(command);
        // Not fatal, so the second inner test still runs when the first fails.
        EXPECT_EQ(run.exitCode, 0) << "rerun with: " << command << "\n" << run.output;
    }
}

// Builds the game on a real SDL window and brings it to a running race before each test. TearDown
// also runs after a skipped or failed SetUp, so it has to cope with members that were not yet set.
class WindowedRaceInXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv(IN_XVFB) == nullptr) {
            GTEST_SKIP() << "runs inside xvfb-run only (started by WindowedRace.*)";
        }
        // Holds the screenshots; the process id keeps runs apart, and leftovers under the same id
        // are removed first.
        dir_ = fs::temp_directory_path() / ("orbrace-windowed-race-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // No sound card on a virtual X server; a device that plays nowhere keeps it quiet.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        PlayerPrefs::DeleteAll();
        const PlayerType panels[] = {PlayerType::Keyboard, PlayerType::CPUHard,
                                     PlayerType::CPUNormal, PlayerType::CPUEasy};
        // Panel 0 is stored as "PlayerInput1": the keyboard racer comes first, followed by three
        // computers.
        for (int i = 0; i < 4; ++i) {
            PlayerPrefs::SetInt("PlayerInput" + std::to_string(i + 1), static_cast<int>(panels[i]));
        }
        GameManager::modeData = std::make_unique<QuickRaceData>();

        engine_ = std::make_unique<Engine>(AssetPaths(GameAssets()), false);
        // Both sets of component types are registered before the scene that uses them loads.
        RegisterPlatformComponents(engine_->Registry());
        GameSetup::RegisterComponents(engine_->Registry());
        PlatformOptions options;
        // The resize test returns to this size and compares the HUD with its first layout, so the
        // two sizes must agree.
        options.render.windowWidth = 320;
        options.render.windowHeight = 240;
        const auto installed = InstallPlatform(*engine_, options);
        ASSERT_TRUE(installed.Ok()) << (installed.Ok() ? "" : installed.ErrorMessage());
        window_ = SdlWindow::Current();
        ASSERT_NE(window_, nullptr);
        SDL_SysWMinfo info;
        // SDL requires the caller's version in the structure before the query and refuses the call
        // without it.
        SDL_VERSION(&info.version);
        ASSERT_EQ(SDL_GetWindowWMInfo(window_->Handle(), &info), SDL_TRUE);
        // Display and window belong to SDL; the tests send requests through them but must not
        // close them.
        display_ = info.info.x11.display;
        xwindow_ = info.info.x11.window;
        // Presses and clicks from a script; the window's own events stay SDL's.
        script_ =
            &engine_->GetSystem<InputManager>()->SetBackend(std::make_unique<ScriptedInput>());
        ASSERT_TRUE(engine_->Scenes().LoadScene("Game"));
        // The manager is looked up after the switch is applied, once the scene's objects exist.
        engine_->ApplySceneSwitch();
        manager_ = GameManager::I();
        ASSERT_NE(manager_, nullptr);
        // Comes last in SetUp: a fatal assertion inside it returns only from that method, but
        // still keeps the test body from running.
        StartTheRace();
    }
    void TearDown() override {
        // Null when SetUp skipped or stopped early. Otherwise the engine goes before the
        // process-wide values it ran with are reset.
        if (engine_) {
            engine_->Shutdown();
            engine_.reset();
        }
        ProcessWideValues::Reset();
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1.0f);
        if (!dir_.empty()) {
            fs::remove_all(dir_);
        }
    }

    void StartTheRace() {
        ASSERT_TRUE(FramesUntil([&] { return manager_->state == GameState::SelectPlayer; }, 1200));
        Frames(30);
        GameObject* confirm =
            engine_->Scenes().ActiveScene()->Find("Race Canvas/Player Select/Confirm");
        ASSERT_NE(confirm, nullptr);
        script_->Click(EventSystem::ScreenPointOf(*confirm));
        Frames(3);
        ASSERT_EQ(manager_->state, GameState::Ocurring);
        Frames(30);
    }

    // Advances the game's time without waiting in real time, so it suits what the frames alone
    // decide; answers from the X server need FramesUntil.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine_->Step(TestEngine::FRAME_SECONDS);
        }
    }
    // The X server and SDL answer in real time (SDL holds a focus change back for a moment),
    // so frames are also given a little real time each.
    template <class F>
    bool FramesUntil(F done, int maxFrames) {
        // With 5 ms of delay a frame, a limit of 300 allows at least 1.5 seconds of real time.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            engine_->Step(TestEngine::FRAME_SECONDS);
            SDL_Delay(5);
        }
        // Asked once more, since the last step may have fulfilled the condition.
        return done();
    }

    // Every GL error raised since the last call.
    static std::vector<GLenum> GlErrors() {
        std::vector<GLenum> errors;
        // glGetError hands out and clears one error at a time, hence the loop. The limit of 16
        // ends it when the context keeps reporting an error.
        for (GLenum e = glGetError(); e != GL_NO_ERROR && errors.size() < 16; e = glGetError()) {
            errors.push_back(e);
        }
        return errors;
    }

    glm::ivec2 ScreenshotSize(const std::string& name) {
        // The request is served by the next drawn frame, so one frame must pass before the file is
        // read.
        Renderer::Current()->RequestScreenshot((dir_ / name).string());
        Frames(1);
        return PictureCheck(dir_ / name).Size();
    }

    std::vector<glm::vec4> HudRects() const {
        std::vector<glm::vec4> rects;
        for (RectTransform* r :
             manager_->canvasController->hud->GetComponentsInChildren<RectTransform>()) {
            const UiRect screen = r->GetScreenRect();
            // Both corners go into one vector, so a single distance compares position and size
            // together.
            rects.emplace_back(screen.min, screen.max);
        }
        return rects;
    }

    PauseMenu& Menu() const {
        // The search includes inactive objects, because the menu may be hidden when it is asked
        // for.
        return *engine_->Scenes().ActiveScene()->FindObjectOfType<PauseMenu>(true);
    }

    std::unique_ptr<Engine> engine_;
    SdlWindow* window_ = nullptr;
    ScriptedInput* script_ = nullptr;
    GameManager* manager_ = nullptr;
    Display* display_ = nullptr;
    ::Window xwindow_ = 0;
    fs::path dir_;
};

TEST_F(WindowedRaceInXvfb, ShrunkToAPixelAndBackKeepsRacingAndTheHudInPlace) {
    // Collects the log of the whole test, so the last check covers shrinking, drawing at one pixel
    // and growing back.
    Log::Capture log;
    const std::vector<glm::vec4> hudBefore = HudRects();
    ASSERT_FALSE(hudBefore.empty());
    EXPECT_TRUE(GlErrors().empty());

    SDL_SetWindowSize(window_->Handle(), 1, 1);
    // The new size arrives as an event from the X server, not when the call returns.
    ASSERT_TRUE(FramesUntil([] { return Screen::Size() == glm::vec2(1, 1); }, 300))
        << "the window is " << Screen::Width() << "x" << Screen::Height();
    const float shrunkAt = manager_->CurrentTime();
    Frames(60);
    // Sixty frames make one second on the race clock; the tolerance of 0.05 is about three frames.
    EXPECT_NEAR(manager_->CurrentTime() - shrunkAt, 1.0f, 0.05f) << "the race runs on";
    EXPECT_EQ(ScreenshotSize("pixel.png"), glm::ivec2(1, 1));
    EXPECT_TRUE(GlErrors().empty()) << "drawing a one-pixel frame";

    SDL_SetWindowSize(window_->Handle(), 320, 240);
    ASSERT_TRUE(FramesUntil([] { return Screen::Size() == glm::vec2(320, 240); }, 300));
    Frames(2);
    EXPECT_EQ(ScreenshotSize("back.png"), glm::ivec2(320, 240));
    EXPECT_TRUE(GlErrors().empty());
    const std::vector<glm::vec4> hudAfter = HudRects();
    // Fatal, because the loop reads both lists by the same index.
    ASSERT_EQ(hudAfter.size(), hudBefore.size());
    for (size_t i = 0; i < hudBefore.size(); ++i) {
        EXPECT_NEAR(glm::distance(hudAfter[i], hudBefore[i]), 0.0f, 0.01f)
            << "HUD rectangle " << i << " is back where it was";
    }
    // A change of size must not be taken for a loss of focus, which does pause.
    EXPECT_FALSE(manager_->Paused());
    EXPECT_EQ(manager_->state, GameState::Ocurring);
    EXPECT_EQ(log.Count(Log::Level::Warning) + log.Count(Log::Level::Error), 0) << log.Text();
}

// Each way of losing the player is tried from a running race, so that a pause can only come from
// the step just made.
TEST_F(WindowedRaceInXvfb, LosingTheFocusOrMinimisingPauses) {
    // With no window manager, the X server gives the focus where it is told.
    XSetInputFocus(display_, xwindow_, RevertToNone, X_NOW);
    // Waits until the server has handled the request; the focus event still has to reach the game
    // through SDL, which the next wait covers.
    XSync(display_, False);
    ASSERT_TRUE(FramesUntil([] { return AppFocus::HasFocus(); }, 300));
    Frames(10);
    ASSERT_FALSE(manager_->Paused());

    // Another window takes the focus: here, nobody.
    XSetInputFocus(display_, None, RevertToNone, X_NOW);
    XSync(display_, False);
    ASSERT_TRUE(FramesUntil([&] { return manager_->Paused(); }, 300)) << "the focus went";
    EXPECT_FALSE(AppFocus::HasFocus());
    // The menu may appear some frames after the race is paused.
    EXPECT_TRUE(FramesUntil([&] { return Menu().IsShown(); }, 30));

    XSetInputFocus(display_, xwindow_, RevertToNone, X_NOW);
    XSync(display_, False);
    ASSERT_TRUE(FramesUntil([] { return AppFocus::HasFocus(); }, 300));
    Frames(10);
    EXPECT_TRUE(manager_->Paused()) << "coming back leaves the choice to the player";
    // Returning the focus does not resume, so the key is needed to have a running race again
    // before minimising.
    script_->TapKey(KeyCode::P);
    Frames(3);
    ASSERT_FALSE(manager_->Paused());

    // Minimising is the window manager's to do; with none here, SDL hears of it as it would.
    SDL_Event minimised{};
    minimised.type = SDL_WINDOWEVENT;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    // Ties the event to this window by its id. SDL copies a pushed event into its queue, so a
    // local variable will do.
    minimised.window.windowID = SDL_GetWindowID(window_->Handle());
    SDL_PushEvent(&minimised);
    Frames(2);
    EXPECT_TRUE(AppFocus::Minimised());
    EXPECT_TRUE(manager_->Paused());
    EXPECT_TRUE(GlErrors().empty());
}

}  // namespace
}  // namespace orbrace::test
