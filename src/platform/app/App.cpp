#include "platform/app/App.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <variant>

#include "platform/app/CommandLine.h"
#include "platform/app/FrameClock.h"
#include "platform/app/StopSignals.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/i18n/Translation.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Renderer.h"
#include "platform/settings/UserSettings.h"
#include "platform/setup/Platform.h"

namespace orbrace {

namespace {

constexpr double HEADLESS_FRAME_SECONDS = 1.0 / 60.0;

void RunFrames(Engine& engine, const AppOptions& options, const StopSignals* stopSignals) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    FrameClock frameClock;
    long frame = 0;
    // A screenshot of frame N shows the same moment on any machine: 1/60 s steps.
    const bool realTime =
        !options.platform.headless && options.platform.render.screenshotPath.empty();
    while (!engine.QuitRequested()) {
        if (const char* signal = stopSignals != nullptr ? stopSignals->Received() : nullptr) {
            Log::Info("{} received; shutting down", signal);
            engine.RequestQuit();
            break;
        }
        double delta = HEADLESS_FRAME_SECONDS;
        if (realTime) {
            const auto now = Clock::now();
            delta = frameClock.Next(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        engine.RunFrame(delta);
        Log::FlushIfDue();
        ++frame;
        if (options.frames && frame >= *options.frames) {
            break;
        }
    }
}

// The player's own store only for real play; a headless run keeps its values in memory
// unless --prefs names a file, so tests and tools never change the player's data.
void OpenPreferences(const AppOptions& options) {
    if (!options.prefsPath.empty()) {
        PlayerPrefs::Open(options.prefsPath);
    } else if (!options.platform.headless) {
        PlayerPrefs::Open(PreferenceStore::DefaultPath());
    } else {
        PlayerPrefs::Close();
    }
}

// A windowed game keeps its log in a file for a look after a problem; a headless run is a
// test or a script, whose log is on stderr unless --log-file names a file.
void OpenLogFile(const AppOptions& options) {
    if (!options.logFile.empty()) {
        Log::OpenFile(options.logFile);
    } else if (!options.platform.headless) {
        if (const auto file = Log::DefaultFile(); !file.empty()) {
            Log::OpenFile(file);
        }
    }
}

// What the run shows in, once the stored settings and the command line are both applied.
void LogDisplay() {
    const Renderer* renderer = Renderer::Current();
    if (renderer == nullptr) {
        return;
    }
    const RenderOptions& display = renderer->Display();
    Log::Info("Display: {} x {} {}, graphics quality {} ({})", display.windowWidth,
              display.windowHeight, display.fullscreen ? "fullscreen" : "windowed",
              EnumName(renderer->Quality()),
              display.quality ? "set by " + display.qualityFrom : std::string("automatic"));
}

// The player's stored settings, with what the command line asked for in this run on top; the
// language chosen in them wins over the environment's.
void ApplySettings(const AppOptions& options) {
    UserSettings settings = UserSettings::Load();
    const RenderOptions& asked = options.platform.render;
    if (options.windowGiven) {
        settings.windowWidth = asked.windowWidth;
        settings.windowHeight = asked.windowHeight;
    }
    if (options.fullscreenGiven) {
        settings.fullscreen = asked.fullscreen;
    }
    if (options.qualityGiven) {
        settings.quality = asked.quality;
    }
    settings.Apply(options.qualityGiven ? asked.qualityFrom : "the settings");
    if (Renderer* renderer = Renderer::Current()) {
        UserSettings::StoreFullscreenKey(*renderer);
    }
    LogDisplay();
}

bool LoadFirstScene(Engine& engine, const AppOptions& options, const GameHooks& hooks) {
    std::string first = options.scene;
    if (first.empty() && hooks.firstScene) {
        first = hooks.firstScene(options.mode);
    }
    if (!engine.Scenes().LoadScene(first)) {
        return false;
    }
    engine.ApplySceneSwitch();
    return true;
}

}  // namespace

int App::Run(const AppOptions& options, const GameHooks& hooks) {
    // Before anything loads, so that a stop asked for during the start still ends in order.
    std::optional<StopSignals> stopSignals;
    if (options.platform.headless) {
        stopSignals.emplace();
    }
    Log::Level level = Log::Level::Info;
    Log::ParseLevel(options.logLevel, level);
    Log::SetLevel(level);
    OpenLogFile(options);
    if (options.seed) {
        Random::Seed(*options.seed);
    }

    Translation::Initialize(options.executable);
    Engine engine(AssetPaths::Discover(options.executable), options.platform.headless);
    RegisterPlatformComponents(engine.Registry());
    if (hooks.registerComponents) {
        hooks.registerComponents(engine.Registry());
    }
    if (Status installed = InstallPlatform(engine, options.platform); !installed) {
        Log::Error("{}", installed.ErrorMessage());
        return 1;
    }
    // Only once the services stand, so that a start that cannot open its window leaves no
    // store behind; nothing reads preferences before the first scene.
    OpenPreferences(options);
    ApplySettings(options);
    if (options.mode && hooks.applyMode) {
        hooks.applyMode(*options.mode);
    }
    if (hooks.frameDriver) {
        engine.SetFrameDriver(hooks.frameDriver());
    } else if (!LoadFirstScene(engine, options, hooks)) {
        return 1;
    }
    RunFrames(engine, options, stopSignals ? &*stopSignals : nullptr);
    const int code = engine.ExitCode();
    engine.Shutdown();
    // While the store is still open: a driver may put the player's values back.
    engine.SetFrameDriver(nullptr);
    PlayerPrefs::Close();
    Log::CloseFile();
    return code;
}

int App::Main(int argc, char** argv, const GameHooks& hooks) {
    if (argc >= 2) {
        if (const auto entry = hooks.subcommands.find(argv[1]); entry != hooks.subcommands.end()) {
            return entry->second(argv[0], std::vector<std::string>(argv + 2, argv + argc));
        }
    }
    auto parsed = CommandLine::Parse(argc, argv);
    if (auto* exit = std::get_if<CommandLine::Exit>(&parsed)) {
        return exit->code;
    }
    if (const auto& options = std::get<AppOptions>(parsed); !options.track.empty()) {
        const auto refused = hooks.applyTrack ? hooks.applyTrack(options.track)
                                              : std::optional<std::string>("no tracks to choose");
        if (refused) {
            std::fprintf(stderr, "--track: %s (see --help)\n", refused->c_str());
            return 2;
        }
    }
    return Run(std::get<AppOptions>(parsed), hooks);
}

}  // namespace orbrace
