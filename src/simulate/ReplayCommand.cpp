/*
 * Parses the command line, reads the replay file into a Replay and then takes one of two ways. In
 * a window, the playback is handed to the app as a frame driver and the app's exit code is
 * returned. Headless, the race runs through RaceSimulator into a second Replay, which ReplayCheck
 * compares with the recorded one. Exit code 2 stands for a bad command line, 1 for a replay that
 * cannot be read, played or matched.
 */
#include "simulate/ReplayCommand.h"

#include <memory>
#include <utility>

#include <CLI/CLI.hpp>

#include "platform/app/App.h"
#include "platform/log/Log.h"
#include "race/ReplayPlayback.h"
#include "replay/ReplayCheck.h"
#include "replay/ReplayReader.h"
#include "simulate/RaceSimulator.h"

namespace orbrace {

int ReplayCommand::InWindow(const std::string& executable, const std::string& file,
                            const Replay& recorded, GameHooks hooks) {
    AppOptions options;
    options.executable = executable;
    // Captured by value: the driver is built later, when the app calls the hook, and must not
    // depend on this function's references.
    hooks.frameDriver = [file, recorded] {
        return std::make_unique<ReplayPlayback>(recorded, file, std::nullopt);
    };
    return App::Run(options, hooks);
}

bool ReplayCommand::Wanted(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        // Only the whole word or the form with "=" counts: "--replay=a" matches, "--replays" does
        // not.
        if (argument == "--replay" || argument.rfind("--replay=", 0) == 0) {
            return true;
        }
    }
    return false;
}

int ReplayCommand::Main(const std::string& executable, const std::vector<std::string>& arguments,
                        GameHooks hooks) {
    CLI::App app{"Plays a recorded race again and checks that it ends as recorded.",
                 "orbrace --replay FILE [--headless]"};
    std::string file;
    bool headless = false;
    app.add_option("--replay", file, "The replay file")->required()->type_name("FILE");
    app.add_flag("--headless", headless, "No window: play as fast as the computer can");
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return std::string(e.what()) + " (see orbrace --replay --help)\n";
    });
    try {
        // CLI11 takes a vector of arguments from its back, so they go in last first.
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        // Asking for help ends with 0; every parse error becomes 2, whatever code CLI11 gave it.
        return e.get_exit_code() == 0 ? 0 : (code == 0 ? 0 : 2);
    }

    const Result<Replay> read = ReplayReader::Read(file);
    if (!read.Ok()) {
        Log::Error("{}", read.ErrorMessage());
        return 1;
    }
    if (!headless) {
        return InWindow(executable, file, read.Value(), std::move(hooks));
    }
    const Replay& recorded = read.Value();
    // The race's own log lines would hide the one line that matters here.
    Log::SetLevel(Log::Level::Warning);
    RaceSetup setup = RaceSimulator::SetupOf(recorded, executable);
    // CheckScene has already logged the reason.
    if (!RaceSimulator::CheckScene(setup)) {
        return 1;
    }
    Replay played;
    const RaceResult result = RaceSimulator::RunReplay(setup, recorded, played);
    // Tested before the comparison, so that a race that failed to run is reported as that and not
    // as a divergence.
    if (!result.failure.empty()) {
        Log::Error("Replay {} could not be played: {}", file, result.failure);
        return 1;
    }
    if (const auto difference = ReplayCheck::FirstDifference(recorded, played)) {
        Log::Error("{}", ReplayCheck::DivergedLine(file, *difference));
        return 1;
    }
    // The match line is logged at Info, which the Warning level set above would swallow.
    Log::SetLevel(Log::Level::Info);
    Log::Info("{}", ReplayCheck::MatchLine(recorded));
    return 0;
}

}  // namespace orbrace
