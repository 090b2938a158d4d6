#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/render/sdl/SdlWindow.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/settings/UserSettings.h"
#include "platform/setup/Platform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/PictureCheck.h"
#include "support/Processes.h"
#include "support/TestEngine.h"

// Last: Xlib's macros (Status, None, Bool) would clash with names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace orbrace {
namespace {

namespace fs = std::filesystem;

// The fixture looks only at whether this variable is set, not at its value.
constexpr const char* IN_XVFB = "ORBRACE_WINDOW_TEST_IN_XVFB";
// The time each Step is told has passed; the time it really takes is up to the pacing or the swap.
constexpr double FRAME = 1.0 / 60.0;

// The window cases need a display: this runs each again inside a virtual X server with no
// window manager (as a bare X server or a kiosk has), in a process of its own.
TEST(SdlWindow, BehavesOnABareXServer) {
    // Names of the SdlWindowInXvfb cases, kept in step by hand: one left out of this list is
    // skipped in an ordinary run and so never tested.
    for (const char* inner :
         {"FullscreenAndBackKeepPictureAndPointerOnTheWindow",
          "StartedFullscreenLeavesToTheAskedSize", "EveryScreenshotKeyPressGivesItsOwnFile",
          "HasTheGameIconAndSmoothedEdges", "FramesArePacedWithoutVsync"}) {
        // The cases count on this screen size: fullscreen has to be 640x480, and a centred 320x240
        // window starts at 160,120.
        const std::string command =
            test::InXvfbCommand(IN_XVFB, std::string("SdlWindowInXvfb.") + inner, "640x480x24");
        if (command.empty()) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        const test::CommandOutcome run = test::RunCommand(command);
        // An EXPECT, so the remaining cases still run after one has failed.
        EXPECT_EQ(run.exitCode, 0) << "rerun with: " << command << "\n" << run.output;
    }
}

// Returns a folder that exists and is empty; the caller removes it. The process id keeps runs at
// the same time apart, and removing first clears what an earlier process with the same id left
// behind.
fs::path FreshTempFolder(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The game binary with its data and log folders in `dir`; stderr folded into the output.
std::string GameCommand(const fs::path& dir, const std::string& arguments) {
    return "XDG_STATE_HOME='" + dir.string() + "' XDG_DATA_HOME='" + dir.string() + "' '" +
           ORBRACE_BINARY + "' " + arguments;
}

// Text without a line break is returned whole, since find then gives npos.
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST(SdlWindowStart, WithAnXServerThatIsNotThereNoDisplayIsTheFirstLine) {
    const fs::path dir = FreshTempFolder("orbrace-nodisplay");
    // Looks for a display number that has neither a socket nor a lock file: if 900 has either, 901
    // is tried next. A number in use could let the game open its window after all.
    int number = 900;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
           fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
        ++number;
    }
    // With these two variables unset, SDL is not led to a Wayland display or a driver chosen by
    // the caller's environment, either of which could make the start succeed.
    const test::CommandOutcome run = test::RunCommand(
        "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:" + std::to_string(number) + " " +
        GameCommand(dir, "--scene Sandbox --frames 5 2>&1"));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // Finding the text at position 0 makes this a prefix test, so anything printed before the
    // error fails it.
    EXPECT_EQ(FirstLine(run.output).rfind("error: No display to open a window on", 0), 0u)
        << run.output;
    EXPECT_EQ(run.output.find("ALSA"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("XDG_RUNTIME_DIR"), std::string::npos) << run.output;
    fs::remove_all(dir);
}

// Every line a windowed start prints is the game's own, whatever sound card the machine
// lacks; the libraries' own chatter stays out of the player's terminal.
TEST(SdlWindowStart, WindowedRunPrintsOnlyTheGamesOwnLines) {
    const std::filesystem::path xvfb = test::FindOnPath("xvfb-run");
    if (xvfb.empty()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const fs::path dir = FreshTempFolder("orbrace-quiet");
    // The 2>&1 at the end belongs to the outer shell, so what xvfb-run prints is checked as well.
    const test::CommandOutcome run =
        test::RunCommand(xvfb.string() + " -a -s \"-screen 0 640x480x24\" env " +
                         GameCommand(dir, "--scene Sandbox --window 320x240 --frames 3 2>&1"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        // An empty line has none of these prefixes and fails too.
        const bool ours = line.rfind("info: ", 0) == 0 || line.rfind("warning: ", 0) == 0 ||
                          line.rfind("error: ", 0) == 0;
        EXPECT_TRUE(ours) << line;
    }
    fs::remove_all(dir);
}

// The X server goes away under a running game: the log says so and the engine shuts down,
// instead of Xlib ending the process on its own.
TEST(SdlWindowStart, LostDisplayIsLoggedAndTheEngineShutsDown) {
    // Xvfb itself is needed here, not xvfb-run, because the script has to kill the server while
    // the game is still running.
    if (test::FindOnPath("Xvfb").empty()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const fs::path dir = FreshTempFolder("orbrace-lost");
    // Built with fmt: g++ 12 at -O3 warns wrongly about "literal" + std::string&& (-Wrestrict).
    const std::string d = fmt::format("'{}'", dir.string());
    // The server picks a free display and writes its number to a file, which the script awaits for
    // up to 300 * 0.1 = 30 s. It then starts the game, waits up to 120 s for the scene to load,
    // kills the server and prints the game's exit code. A game that hangs is ended by timeout with
    // code 124, which fails the test. The temporary stream closes at the end of this statement, so
    // bash finds the whole script.
    std::ofstream(dir / "run.sh") << "Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>" << d
                                  << "/display 2>/dev/null & server=$!\n"
                                  << "for i in $(seq 300); do [ -s " << d
                                  << "/display ] && break; sleep 0.1; done\n"
                                  << "DISPLAY=:$(cat " << d << "/display) timeout 120 env "
                                  << GameCommand(dir, "--scene Sandbox --window 320x240") << " >"
                                  << d << "/out 2>&1 & game=$!\n"
                                  << "for i in $(seq 1200); do grep -q 'Scene \"Sandbox\" loaded' "
                                  << d << "/out && break; sleep 0.1; done\n"
                                  << "kill $server; wait $game; echo $?\n";
    // The game's own output goes to a file, so what is left here is the exit code the script
    // echoes.
    const test::CommandOutcome run = test::RunCommand("bash '" + (dir / "run.sh").string() + "'");
    std::ifstream outFile(dir / "out");
    const std::string out((std::istreambuf_iterator<char>(outFile)), {});
    // GameCommand points both XDG folders at dir, which puts the log below it.
    std::ifstream logFile(dir / "orbrace" / "orbrace.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), {});
    EXPECT_EQ(run.output, "1\n") << out;
    EXPECT_NE(out.find("error: The connection to the display"), std::string::npos) << out;
    EXPECT_NE(out.find("error: Shut down after losing the display"), std::string::npos) << out;
    // Xlib's default handler prints these words before it ends the process, so their absence shows
    // that it did not run.
    EXPECT_EQ(out.find("X connection to"), std::string::npos) << out;
    EXPECT_NE(log.find("was lost; the game ends"), std::string::npos) << log;
    fs::remove_all(dir);
}

// What the X server knows of the game's window, in root coordinates.
struct XGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Lets a test compare position and size in one EXPECT_EQ; the operator<< below makes a failure
    // readable.
    bool operator==(const XGeometry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const XGeometry& g) {
    return out << g.width << "x" << g.height << " at " << g.x << "," << g.y;
}

// Start has to come first in a case: the other helpers use the engine, the display and the window
// that it sets up. TearDown then takes all of it down again.
class SdlWindowInXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves out the test body, but TearDown still runs, which is why it checks
        // for a missing engine and an empty folder name.
        if (std::getenv(IN_XVFB) == nullptr) {
            GTEST_SKIP() << "runs inside xvfb-run only (started by SdlWindow.*)";
        }
        dir_ = FreshTempFolder("orbrace-window");
    }
    void TearDown() override {
        if (engine_) {
            // The engine is shut down before it is destroyed, and the folder goes last, once
            // nothing of the engine is left to write into it.
            engine_->Shutdown();
            engine_.reset();
        }
        if (!dir_.empty()) {
            fs::remove_all(dir_);
        }
    }

    // The game's engine with every service, windowed at 320x240 on the 640x480 screen.
    Engine& Start(bool fullscreen = false) {
        engine_ = std::make_unique<Engine>(AssetPaths(test::GameAssets()), false);
        RegisterPlatformComponents(engine_->Registry());
        PlatformOptions options;
        options.render.windowWidth = 320;
        options.render.windowHeight = 240;
        options.render.fullscreen = fullscreen;
        const auto installed = InstallPlatform(*engine_, options);
        // An EXPECT, because gtest's ASSERT returns without a value and cannot be used in a
        // function that returns a reference. The message is asked for only when there is an error.
        EXPECT_TRUE(installed.Ok()) << (installed.Ok() ? "" : installed.ErrorMessage());
        engine_->Scenes().LoadEmptyScene("Window");
        // Makes the switch at once, so a case can fill the active scene right after Start.
        engine_->ApplySceneSwitch();
        EXPECT_NE(SdlWindow::Current(), nullptr);
        SDL_SysWMinfo info;
        // SDL reads the version to learn which layout of the struct the caller has; the query
        // below fails without it.
        SDL_VERSION(&info.version);
        EXPECT_EQ(SDL_GetWindowWMInfo(SdlWindow::Current()->Handle(), &info), SDL_TRUE);
        // This is SDL's own connection, borrowed and not to be closed here. It ends with the
        // window, so it is of no use after the engine's shutdown.
        display_ = info.info.x11.display;
        xwindow_ = info.info.x11.window;
        return *engine_;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine_->Step(FRAME);
        }
    }

    XGeometry Geometry() const {
        // Waits until the server has handled every request sent so far, so a resize just asked for
        // is in the answer. False keeps the waiting events in the queue, where SDL still has to
        // read them.
        XSync(display_, False);
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, xwindow_, &attributes);
        XGeometry g;
        g.width = attributes.width;
        g.height = attributes.height;
        ::Window child = 0;
        // The attributes give a position relative to the parent window, so the window's own corner
        // is translated to root coordinates instead. The call insists on a place for child, which
        // is not used.
        XTranslateCoordinates(display_, xwindow_, DefaultRootWindow(display_), 0, 0, &g.x, &g.y,
                              &child);
        return g;
    }

    // Real X input, as a player's: the server decides which window and which point of it
    // the pointer is on.
    void Key(KeySym key) {
        // XTest sends key codes, not symbols, so the symbol is looked up in the server's keyboard
        // map.
        const unsigned int code = XKeysymToKeycode(display_, key);
        // The last argument is a delay in milliseconds; CurrentTime is 0, so the key goes out at
        // once.
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XSync(display_, False);
        Frames(3);
    }
    void ClickAt(glm::vec2 windowPoint) {
        const XGeometry g = Geometry();
        // The server wants root coordinates: with the window at 160,120, point (80, 60) becomes
        // 240,180. The position is read anew for each click, as the window may have moved. Screen
        // -1 means the one the pointer is on.
        XTestFakeMotionEvent(display_, -1, g.x + static_cast<int>(windowPoint.x),
                             g.y + static_cast<int>(windowPoint.y), CurrentTime);
        XSync(display_, False);
        // Frames run between the move, the press and the release, so the game meets them in
        // separate steps as with a player's hand.
        Frames(2);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XSync(display_, False);
        Frames(2);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XSync(display_, False);
        Frames(2);
    }

    glm::ivec2 ScreenshotSize(const std::string& name) {
        Renderer::Current()->RequestScreenshot((dir_ / name).string());
        // The request is only noted; the picture is written by the frame that follows.
        Frames(1);
        return test::PictureCheck(dir_ / name).Size();
    }

    std::unique_ptr<Engine> engine_;
    fs::path dir_;
    Display* display_ = nullptr;
    ::Window xwindow_ = 0;
};

// The listeners count into this object by reference, so it has to stay where it is for as long as
// clicks can arrive.
struct TwoButtons {
    GameObject* topLeft = nullptr;
    GameObject* bottomRight = nullptr;
    int topLeftClicks = 0;
    int bottomRightClicks = 0;
};

// Buttons in opposite quarters of the screen, so a click that lands off by a part of the
// window takes the wrong one or none.
void AddTwoButtons(Scene& scene, TwoButtons& buttons) {
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    const auto add = [&](const std::string& name, glm::vec2 at, int& clicks) {
        GameObject& object = scene.CreateObject(name, &canvas.GetTransform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        // The two positions are 600 units apart across and 500 down, which leaves a gap of 300 by
        // 250 between buttons of this size: a click that drifts to the middle hits neither.
        rect.SetSizeDelta({300, 250});
        rect.SetAnchoredPosition(at);
        object.AddComponent<Image>();
        // clicks is itself a reference, so the listener holds on to the counter in TwoButtons and
        // not to something that ends with this lambda.
        object.AddComponent<Button>().AddListener([&clicks] { ++clicks; });
        return &object;
    };
    buttons.topLeft = add("TopLeft", {-300, 250}, buttons.topLeftClicks);
    buttons.bottomRight = add("BottomRight", {300, -250}, buttons.bottomRightClicks);
}

TEST_F(SdlWindowInXvfb, FullscreenAndBackKeepPictureAndPointerOnTheWindow) {
    PlayerPrefs::DeleteAll();
    Start();
    // The player's key is a setting: stored, and said to whatever shows the settings.
    UserSettings::StoreFullscreenKey(*Renderer::Current());
    TwoButtons buttons;
    AddTwoButtons(*engine_->Scenes().ActiveScene(), buttons);
    Frames(2);
    const XGeometry windowed = Geometry();
    ASSERT_EQ(windowed.width, 320);
    ASSERT_EQ(windowed.height, 240);
    ClickAt(EventSystem::ScreenPointOf(*buttons.topLeft));
    EXPECT_EQ(buttons.topLeftClicks, 1);

    Key(XK_F11);
    EXPECT_TRUE(SdlWindow::Current()->Fullscreen());
    EXPECT_TRUE(UserSettings::Load().fullscreen);
    EXPECT_TRUE(Renderer::Current()->Display().fullscreen);
    EXPECT_EQ(Renderer::Current()->FullscreenKeyChanges(), 1);
    EXPECT_EQ(Geometry(), (XGeometry{0, 0, 640, 480}));
    EXPECT_EQ(Screen::Size(), glm::vec2(640, 480));
    EXPECT_EQ(ScreenshotSize("fullscreen.png"), glm::ivec2(640, 480));
    ClickAt(EventSystem::ScreenPointOf(*buttons.bottomRight));
    ClickAt(EventSystem::ScreenPointOf(*buttons.topLeft));
    EXPECT_EQ(buttons.bottomRightClicks, 1);
    EXPECT_EQ(buttons.topLeftClicks, 2);

    Key(XK_F11);
    EXPECT_FALSE(SdlWindow::Current()->Fullscreen());
    EXPECT_FALSE(UserSettings::Load().fullscreen);
    EXPECT_FALSE(Renderer::Current()->Display().fullscreen);
    EXPECT_EQ(Renderer::Current()->FullscreenKeyChanges(), 2);
    EXPECT_EQ(Geometry(), windowed);
    EXPECT_EQ(Screen::Size(), glm::vec2(320, 240));
    EXPECT_EQ(ScreenshotSize("windowed.png"), glm::ivec2(320, 240));
    ClickAt(EventSystem::ScreenPointOf(*buttons.bottomRight));
    EXPECT_EQ(buttons.bottomRightClicks, 2);
    EXPECT_EQ(buttons.topLeftClicks, 2);

    // The settings screen's own change is stored by the screen, not counted as the key's.
    RenderOptions display = Renderer::Current()->Display();
    display.fullscreen = true;
    Renderer::Current()->ApplyDisplay(display);
    EXPECT_TRUE(SdlWindow::Current()->Fullscreen());
    EXPECT_EQ(Renderer::Current()->FullscreenKeyChanges(), 2);
    EXPECT_FALSE(UserSettings::Load().fullscreen);
    PlayerPrefs::DeleteAll();
}

TEST_F(SdlWindowInXvfb, StartedFullscreenLeavesToTheAskedSize) {
    // No windowed size was ever on screen to go back to, so 320x240 has to come from the options.
    // The corner expected below is (640 - 320) / 2 = 160 and (480 - 240) / 2 = 120.
    Start(true);
    Frames(2);
    EXPECT_EQ(Geometry(), (XGeometry{0, 0, 640, 480}));
    EXPECT_EQ(ScreenshotSize("fullscreen.png"), glm::ivec2(640, 480));
    Key(XK_F11);
    // Centred on the screen, as a window opened at that size is.
    EXPECT_EQ(Geometry(), (XGeometry{160, 120, 320, 240}));
    EXPECT_EQ(ScreenshotSize("windowed.png"), glm::ivec2(320, 240));
}

TEST_F(SdlWindowInXvfb, EveryScreenshotKeyPressGivesItsOwnFile) {
    // Set before the engine starts, so the pictures land in this case's own folder. It stays set
    // for the rest of the process.
    ASSERT_EQ(setenv("XDG_PICTURES_DIR", dir_.c_str(), 1), 0);
    Start();
    Frames(1);
    // Two presses a few frames apart, then two read in the same frame: all within a second.
    Key(XK_F12);
    Key(XK_F12);
    // Key runs frames after each press, so two presses for one frame are put straight into SDL's
    // queue.
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = SDLK_F12;
    SDL_PushEvent(&press);
    SDL_PushEvent(&press);
    Frames(3);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_GT(fs::file_size(entry.path()), 0u) << entry.path();
        names.insert(entry.path().filename().string());
    }
    // Two presses through the server and two from the queue; a name used twice would overwrite a
    // picture and leave fewer files.
    EXPECT_EQ(names.size(), 4u);
}

// The window manager's icon property: width, height, then ARGB pixels.
glm::ivec2 IconSize(Display* display, ::Window window) {
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    glm::ivec2 size(0);
    // Asks for only the first two values, the width and height, and not the pixels. A window
    // without the property leaves the size at 0,0, which matches no icon.
    if (XGetWindowProperty(display, window, icon, 0, 2, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        count == 2 && data != nullptr) {
        // Xlib hands out 32-bit properties as an array of long, which has 8 bytes on 64-bit Linux,
        // so reading them as 32-bit integers would give wrong values.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        size = {static_cast<int>(values[0]), static_cast<int>(values[1])};
    }
    // Freed outside the branch above, since data can also come back when the count is not 2.
    if (data != nullptr) {
        XFree(data);
    }
    return size;
}

TEST_F(SdlWindowInXvfb, HasTheGameIconAndSmoothedEdges) {
    Start();
    Assets assets{AssetPaths(test::GameAssets())};
    auto icon = assets.Load<Texture>("textures/OrbRaceIcon.png");
    ASSERT_TRUE(icon.Ok());
    EXPECT_EQ(IconSize(display_, xwindow_),
              glm::ivec2(icon.Value()->Width(), icon.Value()->Height()));

    // A white box turned 20 degrees, unlit, on black: without multisampling every pixel is
    // black or white; with it, its edges are a line of greys.
    Scene& scene = *engine_->Scenes().ActiveScene();
    auto& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    camera.clear = CameraClear::SolidColor;
    camera.backgroundColor = {0, 0, 0, 1};
    GameObject& box = scene.CreateObject("Box");
    box.GetTransform().SetPosition({0, 0, 5});
    box.GetTransform().SetEulerAngles({0, 0, 20});
    box.GetTransform().SetLocalScale({2, 2, 1});
    auto& renderer = box.AddComponent<MeshRenderer>();
    renderer.SetShape(PrimitiveMesh::Box);
    auto material = std::make_shared<Material>("Unlit", "White");
    material->SetColor({1, 1, 1, 1});
    renderer.SetSharedMaterial(material);
    // The software driver here starts the window at Low, which does not smooth; the tiers
    // above it do.
    const std::pair<RenderQuality, bool> tiers[] = {
        {RenderQuality::Low, false}, {RenderQuality::Medium, true}, {RenderQuality::High, true}};
    for (const auto& [quality, smoothed] : tiers) {
        Renderer::Current()->SetQuality(quality, "the test");
        Frames(1);
        const fs::path shot = dir_ / fmt::format("edges{}.png", EnumName(quality));
        Renderer::Current()->RequestScreenshot(shot.string());
        Frames(1);
        Assets pictures{AssetPaths(dir_)};
        auto picture = pictures.Load<Texture>(shot.filename().string());
        ASSERT_TRUE(picture.Ok()) << picture.ErrorMessage();
        const auto& px = picture.Value()->Pixels();
        int white = 0;
        int grey = 0;
        for (size_t i = 0; i < px.size(); i += 4) {
            white += px[i] > 250 ? 1 : 0;
            grey += px[i] > 20 && px[i] < 235 ? 1 : 0;
        }
        ASSERT_GT(white, 1000) << "the box is not in the picture";
        // Four edges of well over 50 pixels each, or none at all.
        if (smoothed) {
            EXPECT_GT(grey, 200) << EnumName(quality);
        } else {
            EXPECT_LT(grey, 20) << EnumName(quality);
        }
    }
}

TEST_F(SdlWindowInXvfb, FramesArePacedWithoutVsync) {
    Start();
    if (!SdlWindow::Current()->PacesFrames()) {
        GTEST_SKIP() << "this server has vsync; the swap waits for the display itself";
    }
    // The first frame has no earlier one to be paced against, so it is kept out of the measured
    // time.
    Frames(1);
    // A lower bound only: sleeping never ends early, however busy the machine is.
    const auto start = std::chrono::steady_clock::now();
    Frames(30);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Thirty frames have to fill at least 29 periods of 1/60 s, about 0.48 s; one period is given
    // away because part of the first may have passed before the clock was read.
    EXPECT_GE(seconds, 29.0 / 60.0);
}

}  // namespace
}  // namespace orbrace
