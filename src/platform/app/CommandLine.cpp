#include "platform/app/CommandLine.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <sstream>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "platform/core/AssetPaths.h"
#include "platform/core/WholeNumberOption.h"

namespace orbrace {

namespace {

constexpr long LONG_MAXIMUM = std::numeric_limits<long>::max();

// Options that only make sense together, checked once every value is known.
void CheckCombinations(const AppOptions& options, bool sceneGiven) {
    // A scene is named, never a path: the name is looked up in the asset folders only.
    if (sceneGiven && (!AssetPaths::IsValidAssetName(options.scene) ||
                       options.scene.find('/') != std::string::npos)) {
        throw CLI::ValidationError("--scene",
                                   "expected the name of a scene in assets/scenes, as Sandbox");
    }
    if (options.platform.render.screenshotPath.empty()) {
        return;
    }
    if (options.platform.headless) {
        throw CLI::ValidationError("--screenshot", "needs a window; it cannot go with --headless");
    }
    if (options.frames && *options.frames < options.platform.render.screenshotFrame) {
        throw CLI::ValidationError(
            "--frames", fmt::format("the run would end at frame {}, before --screenshot-frame {}",
                                    *options.frames, options.platform.render.screenshotFrame));
    }
}

// The option's lower-case value as the tier ("low" is RenderQuality::Low).
RenderQuality QualityNamed(const std::string& text) {
    std::string name = text;
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return EnumFromName<RenderQuality>(name).value_or(RenderQuality::High);
}

}  // namespace

bool CommandLine::ParseMode(const std::string& text, ModeOption& mode, std::string& error) {
    if (text == "quick") {
        mode = ModeOption{ModeOption::Kind::Quick, 1, ""};
        return true;
    }
    const std::string prefix = "marathon";
    if (text.compare(0, prefix.size(), prefix) != 0 ||
        (text.size() > prefix.size() && text[prefix.size()] != ':')) {
        error = "expected quick or marathon[:LEVEL[:ELEMENT]]";
        return false;
    }
    mode = ModeOption{ModeOption::Kind::Marathon, 1, ""};
    if (text.size() == prefix.size()) {
        return true;
    }
    const std::string rest = text.substr(prefix.size() + 1);
    const size_t colon = rest.find(':');
    const std::string levelText = rest.substr(0, colon);
    try {
        size_t used = 0;
        const int level = std::stoi(levelText, &used);
        if (used != levelText.size() || level < 1) {
            throw std::invalid_argument(levelText);
        }
        mode.level = level;
    } catch (const std::exception&) {
        error = "the marathon level must be a whole number from 1";
        return false;
    }
    if (colon != std::string::npos) {
        const std::string element = rest.substr(colon + 1);
        if (element != "Fire" && element != "Water" && element != "Earth" && element != "Air") {
            error = "the element must be Fire, Water, Earth or Air";
            return false;
        }
        mode.element = element;
    }
    return true;
}

std::variant<AppOptions, CommandLine::Exit> CommandLine::Parse(int argc, char** argv) {
    AppOptions options;
    options.executable = argc > 0 ? argv[0] : "orbrace";
    CLI::App app{"Orb Race: four orbs roll down a track; play cards to win."};
    app.set_version_flag("--version", std::string(ORBRACE_VERSION));

    std::string mode;
    std::string window;
    // Numbers are read as text and converted here, so that every bad value gets one short
    // line naming its range (and none wraps around or saturates).
    std::string frames;
    std::string seed;
    std::string screenshotFrame;
    std::string volume;
    std::string quality;
    app.add_flag("--headless", options.platform.headless,
                 "Run with no window and no audio device, on a virtual clock of 1/60 s frames");
    auto* sceneOption =
        app.add_option("--scene", options.scene, "Scene to start with (a name in assets/scenes)");
    app.add_option("--mode", mode, "quick | marathon[:LEVEL[:ELEMENT]]");
    auto* seedOption =
        app.add_option("--seed", seed, "Seed of the random generator")->type_name("N");
    auto* framesOption =
        app.add_option("--frames", frames, "Quit after this many frames")->type_name("N");
    app.add_option("--prefs", options.prefsPath, "Preference store file");
    app.add_option("--log-level", options.logLevel, "info | warning | error")
        ->check(CLI::IsMember({"info", "warning", "error"}));
    app.add_option("--log-file", options.logFile,
                   "Log file, rolled over at 1 MiB (default: none with --headless, else "
                   "$XDG_STATE_HOME/orbrace/orbrace.log)");
    app.add_option("--window", window, "Window size as WIDTHxHEIGHT (default 1280x720)");
    app.add_flag("--fullscreen", options.platform.render.fullscreen, "Start in fullscreen");
    app.add_option("--screenshot", options.platform.render.screenshotPath,
                   "Save a frame as PNG and quit");
    auto* screenshotFrameOption = app.add_option("--screenshot-frame", screenshotFrame,
                                                 "Frame to save with --screenshot (default 60)")
                                      ->type_name("N");
    auto* volumeOption = app.add_option("--volume", volume, "Volume 0..100")->type_name("N");
    app.add_option("--quality", quality,
                   "Graphics quality low | medium | high (default: low on a software renderer, "
                   "else high)")
        ->check(CLI::IsMember({"low", "medium", "high"}));
    // One line per usage error: the message names the option, --help tells the rest.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return std::string(e.what()) + " (see --help)\n";
    });

    try {
        app.parse(argc, argv);
        if (!mode.empty()) {
            ModeOption parsed;
            std::string error;
            if (!ParseMode(mode, parsed, error)) {
                throw CLI::ValidationError("--mode", error);
            }
            options.mode = parsed;
        }
        if (!window.empty()) {
            int w = 0;
            int h = 0;
            char x = 0;
            std::istringstream in(window);
            if (!(in >> w >> x >> h) || x != 'x' || w < 320 || h < 200 || !in.eof()) {
                throw CLI::ValidationError("--window", "expected WIDTHxHEIGHT, at least 320x200");
            }
            options.platform.render.windowWidth = w;
            options.platform.render.windowHeight = h;
        }
        if (seedOption->count() > 0) {
            options.seed =
                ParseWholeOption<uint64_t>("--seed", seed, 0, std::numeric_limits<uint64_t>::max());
        }
        if (framesOption->count() > 0) {
            options.frames = ParseWholeOption<long>("--frames", frames, 1, LONG_MAXIMUM);
        }
        if (screenshotFrameOption->count() > 0) {
            options.platform.render.screenshotFrame =
                ParseWholeOption<long>("--screenshot-frame", screenshotFrame, 1, LONG_MAXIMUM);
        } else if (!options.platform.render.screenshotPath.empty()) {
            options.platform.render.screenshotFrame = 60;
        }
        if (volumeOption->count() > 0) {
            options.platform.volume = ParseWholeOption<int>("--volume", volume, 0, 100);
        }
        if (!quality.empty()) {
            options.platform.render.quality = QualityNamed(quality);
        }
        CheckCombinations(options, sceneOption->count() > 0);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return Exit{e.get_exit_code() == 0 ? 0 : (code == 0 ? 0 : 2)};
    }
    return options;
}

}  // namespace orbrace
