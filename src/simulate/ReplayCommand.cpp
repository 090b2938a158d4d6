#include "simulate/ReplayCommand.h"

#include <cmath>
#include <cstdio>

#include <glm/common.hpp>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "platform/log/Log.h"
#include "replay/ReplayReader.h"
#include "simulate/RaceSimulator.h"

namespace orbrace {

namespace {

std::string Winning(uint8_t winner, double seconds) {
    if (winner == 0) {
        return "no winner";
    }
    // As the race's own log line prints the race clock.
    return fmt::format("Player {} won in {}s", winner, static_cast<float>(seconds));
}

std::string Vector(const glm::vec3& v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

// The first orb of `played` farther than the tolerance from where `recorded` had it.
std::optional<std::string> OrbApart(const ReplayCheckpoint& recorded,
                                    const ReplayCheckpoint& played) {
    for (size_t orb = 0; orb < recorded.positions.size(); ++orb) {
        if (orb >= played.positions.size()) {
            return fmt::format("orb {} is not in the race", orb + 1);
        }
        const glm::vec3 apart = glm::abs(played.positions[orb] - recorded.positions[orb]);
        if (std::fmax(apart.x, std::fmax(apart.y, apart.z)) > ReplayCommand::POSITION_TOLERANCE) {
            return fmt::format("orb {} is at {}, recorded at {}", orb + 1,
                               Vector(played.positions[orb]), Vector(recorded.positions[orb]));
        }
    }
    return std::nullopt;
}

}  // namespace

bool ReplayCommand::Wanted(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--replay" || argument.rfind("--replay=", 0) == 0) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> ReplayCommand::FirstDifference(const Replay& recorded,
                                                          const Replay& played) {
    size_t next = 0;
    for (const ReplayCheckpoint& checkpoint : recorded.checkpoints) {
        while (next < played.checkpoints.size() &&
               played.checkpoints[next].step < checkpoint.step) {
            ++next;
        }
        if (next >= played.checkpoints.size() || played.checkpoints[next].step != checkpoint.step) {
            return fmt::format("physics step {}: the race ended at step {}", checkpoint.step,
                               played.lastStep);
        }
        if (auto apart = OrbApart(checkpoint, played.checkpoints[next])) {
            return fmt::format("physics step {}: {}", checkpoint.step, *apart);
        }
    }
    if (played.winner != recorded.winner || played.raceSeconds != recorded.raceSeconds ||
        played.lastStep != recorded.lastStep) {
        return fmt::format("physics step {}: {} at step {}, recorded {} at step {}",
                           std::min(played.lastStep, recorded.lastStep),
                           Winning(played.winner, played.raceSeconds), played.lastStep,
                           Winning(recorded.winner, recorded.raceSeconds), recorded.lastStep);
    }
    return std::nullopt;
}

int ReplayCommand::Main(const std::string& executable, const std::vector<std::string>& arguments) {
    CLI::App app{"Plays a recorded race again and checks that it ends as recorded.",
                 "orbrace --replay FILE --headless"};
    std::string file;
    bool headless = false;
    app.add_option("--replay", file, "The replay file")->required()->type_name("FILE");
    app.add_flag("--headless", headless, "No window: play as fast as the computer can");
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return std::string(e.what()) + " (see orbrace --replay --help)\n";
    });
    try {
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        app.parse(reversed);
        if (!headless) {
            throw CLI::ValidationError("--replay",
                                       "replays play with --headless only in this version");
        }
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return e.get_exit_code() == 0 ? 0 : (code == 0 ? 0 : 2);
    }

    const Result<Replay> read = ReplayReader::Read(file);
    if (!read.Ok()) {
        Log::Error("{}", read.ErrorMessage());
        return 1;
    }
    const Replay& recorded = read.Value();
    // The race's own log lines would hide the one line that matters here.
    Log::SetLevel(Log::Level::Warning);
    RaceSetup setup = RaceSimulator::SetupOf(recorded, executable);
    if (!RaceSimulator::CheckScene(setup)) {
        return 1;
    }
    Replay played;
    const RaceResult result = RaceSimulator::RunReplay(setup, recorded, played);
    if (!result.failure.empty()) {
        Log::Error("Replay {} could not be played: {}", file, result.failure);
        return 1;
    }
    if (const auto difference = FirstDifference(recorded, played)) {
        Log::Error("Replay {} diverged at {}", file, *difference);
        return 1;
    }
    Log::SetLevel(Log::Level::Info);
    Log::Info("Replay matches: {}!", Winning(recorded.winner, recorded.raceSeconds));
    return 0;
}

}  // namespace orbrace
