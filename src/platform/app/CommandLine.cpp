/*
 * Turns the argument vector into AppOptions, or into an exit code once help, the version or an
 * error has been printed. Parse registers the options with CLI11. Some values go straight into
 * AppOptions, while others land in local strings that are converted after the library's own pass.
 * Mode text goes through ParseMode, and rules that span several options are checked last, when
 * defaults are filled in. A failure at any of these stages is thrown as a CLI11 error, so a single
 * handler prints it and picks the exit code.
 */
#include "platform/app/CommandLine.h"

#include <cstdint>
#include <limits>
#include <sstream>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "platform/core/AssetPaths.h"
#include "platform/core/WholeNumberOption.h"

namespace orbrace {

namespace {

// The upper bound for frame numbers, which AppOptions keeps as long.
constexpr long LONG_MAXIMUM = std::numeric_limits<long>::max();

// Options that only make sense together, checked once every value is known.
void CheckCombinations(const AppOptions& options, bool sceneGiven) {
    // A scene is named, never a path: the name is looked up in the asset folders only.
    if (sceneGiven && (!AssetPaths::IsValidAssetName(options.scene) ||
                       options.scene.find('/') != std::string::npos)) {
        // ValidationError derives from CLI::ParseError, so throwing it here reaches the same
        // handler in Parse as the library's own errors.
        throw CLI::ValidationError("--scene",
                                   "expected the name of a scene in assets/scenes, as Sandbox");
    }
    // The remaining rules concern a saved frame only, so without --screenshot any frame limit is
    // accepted.
    if (options.platform.render.screenshotPath.empty()) {
        return;
    }
    if (options.platform.headless) {
        throw CLI::ValidationError("--screenshot", "needs a window; it cannot go with --headless");
    }
    // The run may end on the very frame that is saved. With the default frame 60, --frames 60
    // passes and --frames 59 is refused.
    if (options.frames && *options.frames < options.platform.render.screenshotFrame) {
        throw CLI::ValidationError(
            "--frames", fmt::format("the run would end at frame {}, before --screenshot-frame {}",
                                    *options.frames, options.platform.render.screenshotFrame));
    }
}

// GNU style: the program's name and version, then the licence.
std::string VersionText() {
    return fmt::format(
        "orbrace {}\n"
        "Copyright (C) 2026 Orb Race developers\n"
        "License MIT: <https://opensource.org/licenses/MIT>; the art and sound as well.\n"
        "This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.",
        ORBRACE_VERSION);
}

// What the options do not tell: the command, the environment and the files.
constexpr const char* HELP_FOOTER = R"(
Commands:
  orbrace --list-tracks       Print the names of the tracks, one a line, in marathon order
  orbrace simulate [--races N] [--seed S] [--cpu LEVELS | --marathon-level L]
                   [--track NAME] [--jobs J] [--json FILE] [--shard K/N] [--replays DIR]
                              Play N races (default 20) of computer racers headless and
                              print the results; --cpu sets the four panels' levels
                              (default easy,normal,hard,hard), --marathon-level runs
                              marathon races at level L, --track the track (default
                              meadow), --jobs the worker processes (default: the
                              cores), --json writes the results as JSON, --shard runs
                              only shard K of N of the races, --replays writes every
                              race's replay to DIR.
                              orbrace simulate --help tells more.
  orbrace simulate-merge FILE...
                              Print the --json files of a run's shards as one run.
  orbrace --replay FILE --headless
                              Play a recorded race again and check that it ends as
                              recorded (exit 1 and one error line where it does not).
  orbrace serve [--port N] [--password TEXT]
                              Host an online lobby with no window until SIGTERM or
                              Ctrl+C, on UDP port N (default 7777; 0: any free one);
                              players must give TEXT (or $ORBRACE_SERVER_PASSWORD)
                              to join when it is set.
  orbrace --join HOST:PORT [--name NAME] [--password TEXT]
                              Join an online lobby as a headless player named NAME
                              (default Player) that marks ready at once.

Environment:
  ORBRACE_ASSETS=DIR          Use the assets in DIR instead of the installed ones
  ORBRACE_FONT=FILE           Draw every text with this TrueType font (else fontconfig's
                              sans font, else a usual file such as DejaVuSans.ttf)
  ORBRACE_ADS=MODE            unsupported, fail-init, fail-load or fail-show: the
                              advertising service behaves so
  ORBRACE_SERVER_PASSWORD=TEXT
                              The password of orbrace serve when --password is not given
  LANGUAGE, LC_ALL, LC_MESSAGES, LANG
                              The language of the texts, where a translation is installed
  XDG_DATA_HOME, XDG_STATE_HOME, XDG_PICTURES_DIR, HOME
                              Where the files below are kept
  SDL_GAMECONTROLLERCONFIG, SDL_GAMECONTROLLERCONFIG_FILE
                              More gamepad mappings
  SDL_VIDEODRIVER, SDL_AUDIODRIVER
                              The window system and the sound output

Files:
  $XDG_DATA_HOME/orbrace/prefs.sqlite3
                              The preference store: quick race choices, high scores
                              (XDG_DATA_HOME defaults to ~/.local/share)
  $XDG_DATA_HOME/orbrace/replays/last.replay
                              The replay of the last race the player ran
  $XDG_STATE_HOME/orbrace/orbrace.log
                              The log of a windowed game, rolled over at 1 MiB
                              (XDG_STATE_HOME defaults to ~/.local/state)
  $XDG_PICTURES_DIR/orbrace-*.png
                              Screenshots taken with F12 (else in the working folder)
  PREFIX/share/orbrace/       The assets; beside the executable as assets/ in a build
  PREFIX/lib/.../orbrace/orbrace_video_av.so
                              The video decoder, opened when the first video plays

Exit status: 0 when the game ends, 1 when a scene cannot be loaded, 2 for a usage error.
See orbrace(6).)";

}  // namespace

// Cuts the text at its colons: "marathon:3:Water" leaves "3:Water" after the prefix, then level 3
// and element "Water". The mode is filled in as the parts are accepted, so after a false return it
// may hold a partial result and must not be used.
bool CommandLine::ParseMode(const std::string& text, ModeOption& mode, std::string& error) {
    if (text == "quick") {
        mode = ModeOption{ModeOption::Kind::Quick, 1, ""};
        return true;
    }
    const std::string prefix = "marathon";
    // The character after the prefix must be a colon, which refuses "marathons". A text shorter
    // than the prefix compares unequal, so the index is never reached for it.
    if (text.compare(0, prefix.size(), prefix) != 0 ||
        (text.size() > prefix.size() && text[prefix.size()] != ':')) {
        error = "expected quick or marathon[:LEVEL[:ELEMENT]]";
        return false;
    }
    // Level 1 with no element is what a bare "marathon" means; the parts that follow overwrite
    // these values.
    mode = ModeOption{ModeOption::Kind::Marathon, 1, ""};
    if (text.size() == prefix.size()) {
        return true;
    }
    const std::string rest = text.substr(prefix.size() + 1);
    const size_t colon = rest.find(':');
    // Without a second colon the position is npos, and substr then takes the whole rest as the
    // level.
    const std::string levelText = rest.substr(0, colon);
    try {
        size_t used = 0;
        const int level = std::stoi(levelText, &used);
        // stoi stops at the first character that is no digit, so "3x" would read as 3; comparing
        // the used length with the whole text refuses it.
        if (used != levelText.size() || level < 1 || level > ModeOption::MAX_MARATHON_LEVEL) {
            // Joins the exceptions stoi throws itself, for an empty text as in "marathon:" or a
            // number too large for int, so that one message covers them all.
            throw std::invalid_argument(levelText);
        }
        mode.level = level;
    } catch (const std::exception&) {
        error = fmt::format("the marathon level must be a whole number from 1 to {}",
                            ModeOption::MAX_MARATHON_LEVEL);
        return false;
    }
    if (colon != std::string::npos) {
        const std::string element = rest.substr(colon + 1);
        // The match is exact and case-sensitive. A trailing colon, as in "marathon:3:", gives an
        // empty element and is refused, as is anything after a further colon.
        if (element != "Fire" && element != "Water" && element != "Earth" && element != "Air") {
            error = "the element must be Fire, Water, Earth or Air";
            return false;
        }
        mode.element = element;
    }
    return true;
}

// CLI11 keeps references to the variables bound below and writes to them during app.parse, so
// options and the local strings have to live until parsing is over.
std::variant<AppOptions, CommandLine::Exit> CommandLine::Parse(int argc, char** argv) {
    AppOptions options;
    options.executable = argc > 0 ? argv[0] : "orbrace";
    CLI::App app{"Orb Race: four orbs roll down a track; play cards to win."};
    app.set_version_flag("--version", VersionText(), "Print the version and the licence");
    app.footer(HELP_FOOTER);

    // Mode, window and quality count as not given while their strings are empty; the numeric
    // options are asked for their count instead.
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
    // The option is kept for its count, which tells a scene that was named from the empty default;
    // only a named one is checked.
    auto* sceneOption =
        app.add_option("--scene", options.scene, "Scene to start with (a name in assets/scenes)")
            ->type_name("NAME");
    app.add_option("--mode", mode, "quick | marathon[:LEVEL[:ELEMENT]]")->type_name("MODE");
    // Stored as given; App::Main passes it to the game's applyTrack hook, which may refuse it.
    app.add_option("--track", options.track,
                   "The track of quick races (orbrace --list-tracks names them)")
        ->type_name("NAME");
    auto* seedOption =
        app.add_option("--seed", seed, "Seed of the random generator")->type_name("N");
    auto* framesOption =
        app.add_option("--frames", frames, "Quit after this many frames")->type_name("N");
    app.add_option("--prefs", options.prefsPath, "Preference store file")->type_name("FILE");
    app.add_option("--log-level", options.logLevel, "info | warning | error")
        ->check(CLI::IsMember({"info", "warning", "error"}))
        ->type_name("LEVEL");
    app.add_option("--log-file", options.logFile,
                   "Log file, rolled over at 1 MiB (default: none with --headless, else "
                   "$XDG_STATE_HOME/orbrace/orbrace.log)")
        ->type_name("FILE");
    app.add_option("--window", window, "Window size as WIDTHxHEIGHT (default 1280x720)")
        ->type_name("WxH");
    app.add_flag("--fullscreen", options.platform.render.fullscreen, "Start in fullscreen");
    app.add_option("--screenshot", options.platform.render.screenshotPath,
                   "Save a frame as PNG and quit")
        ->type_name("FILE");
    auto* screenshotFrameOption = app.add_option("--screenshot-frame", screenshotFrame,
                                                 "Frame to save with --screenshot (default 60)")
                                      ->type_name("N");
    auto* volumeOption = app.add_option("--volume", volume, "Volume 0..100")->type_name("N");
    // The membership check runs during parsing, so the conversion to RenderQuality further down
    // only meets one of these three names.
    app.add_option("--quality", quality,
                   "Graphics quality low | medium | high for this run (default: the one chosen "
                   "in Settings, else low on a software renderer and high otherwise)")
        ->check(CLI::IsMember({"low", "medium", "high"}));
    // One line per usage error: the message names the option, --help tells the rest.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return std::string(e.what()) + " (see --help)\n";
    });

    try {
        // Besides usage errors, --help and --version also leave this call by an exception, with
        // exit code 0, so none of the conversions below run for them.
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
            // Reading the height must use up the text: "1280x720" ends at eof, while "1280x720p"
            // leaves a character behind and is refused. A number too large for int fails the
            // extraction.
            if (!(in >> w >> x >> h) || x != 'x' || w < 320 || h < 200 || !in.eof()) {
                throw CLI::ValidationError("--window", "expected WIDTHxHEIGHT, at least 320x200");
            }
            options.platform.render.windowWidth = w;
            options.platform.render.windowHeight = h;
            options.windowGiven = true;
        }
        // Without the flag this stays false, and App::Run then keeps the stored fullscreen
        // setting.
        options.fullscreenGiven = options.platform.render.fullscreen;
        // The default window fits the display; a size asked for, and a saved frame, are kept
        // whatever the display.
        options.platform.render.fitToDisplay =
            !options.windowGiven && options.platform.render.screenshotPath.empty();
        // The optional stays empty without --seed, and App::Run then leaves the generator
        // unseeded; 0 is a seed like any other.
        if (seedOption->count() > 0) {
            options.seed =
                ParseWholeOption<uint64_t>("--seed", seed, 0, std::numeric_limits<uint64_t>::max());
        }
        // The main loop compares the count after running a frame, so 1 is the smallest limit it
        // can honour.
        if (framesOption->count() > 0) {
            options.frames = ParseWholeOption<long>("--frames", frames, 1, LONG_MAXIMUM);
        }
        if (screenshotFrameOption->count() > 0) {
            options.platform.render.screenshotFrame =
                ParseWholeOption<long>("--screenshot-frame", screenshotFrame, 1, LONG_MAXIMUM);
        } else if (!options.platform.render.screenshotPath.empty()) {
            // A run with a screenshot steps 1/60 s a frame, so frame 60 comes one second into the
            // game clock.
            options.platform.render.screenshotFrame = 60;
        }
        if (volumeOption->count() > 0) {
            options.platform.volume = ParseWholeOption<int>("--volume", volume, 0, 100);
        }
        if (!quality.empty()) {
            options.platform.render.quality = EnumFromName<RenderQuality>(quality);
            options.qualityGiven = true;
        }
        // Has to follow the conversions, since it compares the frame limit with the screenshot
        // frame, whose default was only just set. It stays inside the try so that its errors are
        // printed like the others.
        CheckCombinations(options, sceneOption->count() > 0);
    } catch (const CLI::ParseError& e) {
        // Prints the help, the version or the error line, and returns the library's code for it.
        const int code = app.exit(e);
        // Help and the version keep 0. The library's various error codes, such as 105 for a
        // ValidationError, all become 2, the usage error status the help text promises.
        return Exit{e.get_exit_code() == 0 ? 0 : (code == 0 ? 0 : 2)};
    }
    return options;
}

}  // namespace orbrace
