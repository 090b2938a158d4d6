#include "platform/app/CommandLine.h"

#include <iostream>

#include <CLI/CLI.hpp>

namespace orbrace {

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
    long frames = 0;
    uint64_t seed = 0;
    app.add_flag("--headless", options.headless,
                 "Run with no window and no audio device, on a virtual clock of 1/60 s frames");
    app.add_option("--scene", options.scene, "Scene to start with (a name in assets/scenes)");
    app.add_option("--mode", mode, "quick | marathon[:LEVEL[:ELEMENT]]");
    auto* seedOption = app.add_option("--seed", seed, "Seed of the random generator");
    auto* framesOption = app.add_option("--frames", frames, "Quit after this many frames")
                             ->check(CLI::PositiveNumber);
    app.add_option("--prefs", options.prefsPath, "Preference store file");
    app.add_option("--log-level", options.logLevel, "info | warning | error")
        ->check(CLI::IsMember({"info", "warning", "error"}));
    app.add_option("--window", window, "Window size as WIDTHxHEIGHT (default 1280x720)");
    app.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen");
    app.add_option("--screenshot", options.screenshotPath, "Save a frame as PNG and quit");
    app.add_option("--screenshot-frame", options.screenshotFrame,
                   "Frame to save with --screenshot (default 60)")
        ->check(CLI::PositiveNumber);
    app.add_option("--volume", options.volume, "Volume 0..100")->check(CLI::Range(0, 100));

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
            options.windowWidth = w;
            options.windowHeight = h;
        }
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return Exit{e.get_exit_code() == 0 ? 0 : (code == 0 ? 0 : 2)};
    }
    if (seedOption->count() > 0) {
        options.seed = seed;
    }
    if (framesOption->count() > 0) {
        options.frames = frames;
    }
    if (!options.screenshotPath.empty() && options.screenshotFrame < 0) {
        options.screenshotFrame = 60;
    }
    return options;
}

}  // namespace orbrace
