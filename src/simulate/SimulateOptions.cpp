/*
 * Turns the arguments of the simulate command into a checked SimulateOptions, or into an exit code
 * when there is nothing to run. CLI11 splits the command line first; Parse then checks the values
 * of the options that were given, with the helpers here. A helper refuses a value by throwing a
 * CLI11 validation error, so its message is printed the same way as a parse error. Output paths
 * are tried out here as well, which can create the JSON file and the replay folder. RacesToRun
 * later turns the race count and the shard into race numbers.
 */
#include "simulate/SimulateOptions.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "platform/core/WholeNumberOption.h"
#include "race_types/Tracks.h"

namespace orbrace {

namespace {

// Splits at commas and keeps the order, so the first level is for the first panel. An empty name
// between two commas is refused as an unknown level.
std::vector<PlayerType> ParsePanels(const std::string& text) {
    std::vector<PlayerType> panels;
    std::istringstream in(text);
    std::string name;
    while (std::getline(in, name, ',')) {
        PlayerType type{};
        if (!SimulateOptions::ParseLevel(name, type)) {
            throw CLI::ValidationError(
                "--cpu", fmt::format("unknown level '{}': use easy, normal or hard", name));
        }
        panels.push_back(type);
    }
    // getline yields no empty last piece, so "easy,normal,hard,hard," also gives four panels; only
    // the look at the last character catches the extra comma.
    if (panels.size() != SimulateOptions::PANEL_COUNT || text.back() == ',') {
        throw CLI::ValidationError("--cpu", "expected four levels, as easy,normal,hard,hard");
    }
    return panels;
}

// The file is opened before any race runs, so that a run of hours never ends on a path it
// cannot write.
void CheckWritable(const std::string& path) {
    // Opened for appending, so results already in the file survive if the run fails later; a file
    // that does not exist is created empty.
    std::ofstream probe(path, std::ios::app);
    if (!probe) {
        throw CLI::ValidationError("--json",
                                   fmt::format("cannot write {}: {}", path, std::strerror(errno)));
    }
}

// "K/N" with 1 <= K <= N.
void ParseShard(const std::string& text, int& index, int& count) {
    const size_t slash = text.find('/');
    // Always throws, so the code after a call to it is not reached. Without that, a text with no
    // slash would go on to substr with npos + 1, which is 0, and be read whole as the count.
    const auto fail = [&text]() {
        throw CLI::ValidationError(
            "--shard", fmt::format("expected K/N with K from 1 to N, as 2/3, not '{}'", text));
    };
    if (slash == std::string::npos) {
        fail();
    }
    try {
        // The count is read first because it is the upper limit of the index: "2/3" gives count 3
        // and then index 2, while "4/3" fails on the index.
        count =
            ParseWholeOption<int>("--shard", text.substr(slash + 1), 1, SimulateOptions::MAX_RACES);
        index = ParseWholeOption<int>("--shard", text.substr(0, slash), 1, count);
    } catch (const CLI::ValidationError&) {
        // Replaces the message about one number with the one that shows the whole K/N form.
        fail();
    }
}

// Made before any race runs, for the same reason as the JSON file.
void CheckReplaysFolder(const std::string& folder) {
    std::error_code error;
    // A folder that already exists is no error here. The is_directory test covers a path that is
    // taken by something else.
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        throw CLI::ValidationError("--replays",
                                   fmt::format("cannot make the folder {}: {}", folder,
                                               error ? error.message() : "a file is in its place"));
    }
}

int DefaultJobs() {
    // May be 0 when the number of cores is unknown; the clamp makes that one job, and keeps a
    // large machine within MAX_JOBS.
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(
        std::clamp(cores, 1u, static_cast<unsigned>(SimulateOptions::MAX_JOBS)));
}

}  // namespace

// Ignores case, so "Hard" is accepted as "hard". On false, `type` is left as it was.
bool SimulateOptions::ParseLevel(const std::string& name, PlayerType& type) {
    std::string lower = name;
    // tolower is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII, hence the unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "easy") {
        type = PlayerType::CPUEasy;
    } else if (lower == "normal") {
        type = PlayerType::CPUNormal;
    } else if (lower == "hard") {
        type = PlayerType::CPUHard;
    } else {
        return false;
    }
    return true;
}

// The inverse of ParseLevel for the three computer levels. Any type other than CPUEasy and
// CPUNormal comes out as "hard", so a new level needs its own case here.
std::string SimulateOptions::LevelName(PlayerType type) {
    switch (type) {
        case PlayerType::CPUEasy:
            return "easy";
        case PlayerType::CPUNormal:
            return "normal";
        default:
            return "hard";
    }
}

// Steps through the whole run's numbering: shard 2/3 of 10 races gives 2, 5, 8. The numbers are
// not renumbered per shard, as a race's seed and its place in a merge depend on them. A shard
// index above the number of races gives an empty list.
std::vector<int> SimulateOptions::RacesToRun() const {
    std::vector<int> numbers;
    for (int race = shardIndex; race <= races; race += shardCount) {
        numbers.push_back(race);
    }
    return numbers;
}

// Returns the options, or an Exit with the code to end with once help or an error has been
// printed. Options that are not given keep their defaults.
std::variant<SimulateOptions, SimulateOptions::Exit> SimulateOptions::Parse(
    const std::string& executable, const std::vector<std::string>& arguments) {
    SimulateOptions options;
    options.executable = executable;
    // Set before parsing, so that --jobs overrides it.
    options.jobs = DefaultJobs();
    CLI::App app{
        "Runs races of computer racers headless and reports who wins, how fast and "
        "with how many cards held.",
        "orbrace simulate"};
    // Numbers and lists are taken as plain text and converted after the parse, so that range
    // errors and empty values get this program's own messages.
    std::string races;
    std::string seed;
    std::string cpu;
    std::string marathon;
    std::string jobs;
    std::string track;
    // The option pointers are kept for count(), which tells an option that was not given from one
    // given with an empty value.
    auto* racesOption =
        app.add_option("--races", races, "Number of races (default 20)")->type_name("N");
    auto* seedOption =
        app.add_option("--seed", seed,
                       "Seed; race i runs with a seed made from it and i (default 1)")
            ->type_name("S");
    auto* cpuOption = app.add_option("--cpu", cpu,
                                     "The four panels' levels, as easy,normal,hard,hard (the "
                                     "default)")
                          ->type_name("LEVELS");
    auto* marathonOption =
        app.add_option("--marathon-level", marathon,
                       "Marathon races at level L: every computer racer at L, a bot plays the "
                       "human's orb")
            ->type_name("L");
    auto* trackOption = app.add_option("--track", track,
                                       "The track every race runs on (default meadow; "
                                       "orbrace --list-tracks names them)")
                            ->type_name("NAME");
    auto* jobsOption =
        app.add_option("--jobs", jobs, "Worker processes (default: the number of cores)")
            ->type_name("J");
    auto* jsonOption = app.add_option("--json", options.jsonPath,
                                      "Also write the results as JSON to FILE (-: standard "
                                      "output, and the text goes to stderr)")
                           ->type_name("FILE");
    std::string shard;
    auto* shardOption =
        app.add_option("--shard", shard,
                       "Run only shard K of N: the races i with (i - 1) mod N = K - 1, each "
                       "with its seed of the whole run (merge the --json files with orbrace "
                       "simulate-merge)")
            ->type_name("K/N");
    auto* replaysOption =
        app.add_option("--replays", options.replaysDir, "Write every race's replay to DIR")
            ->type_name("DIR");
    // An empty group name keeps the flag out of the help text; it still parses.
    app.add_flag("--worker", options.worker)->group("");
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return std::string(e.what()) + " (see orbrace simulate --help)\n";
    });

    // CLI11 reads a vector of arguments from the back, so the order is turned round.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
        // An option given with an empty value is a script's mistake, never the default.
        if (racesOption->count() > 0) {
            options.races = ParseWholeOption<int>("--races", races, 1, MAX_RACES);
        }
        if (seedOption->count() > 0) {
            options.seed =
                ParseWholeOption<uint64_t>("--seed", seed, 0, std::numeric_limits<uint64_t>::max());
        }
        if (cpuOption->count() > 0) {
            if (cpu.empty()) {
                throw CLI::ValidationError("--cpu",
                                           "expected four levels, as easy,normal,hard,hard");
            }
            options.panels = ParsePanels(cpu);
        }
        if (marathonOption->count() > 0) {
            options.marathonLevel = ParseWholeOption<int>("--marathon-level", marathon, 1,
                                                          std::numeric_limits<int>::max());
            // Refused whatever the levels are, even if they equal the marathon level. The --cpu
            // text has been parsed by now, so a bad level in it is reported first.
            if (cpuOption->count() > 0) {
                throw CLI::ValidationError(
                    "--cpu", "cannot go with --marathon-level, which sets every level");
            }
        }
        if (trackOption->count() > 0) {
            const Tracks::Track* found = Tracks::Find(track);
            if (found == nullptr) {
                throw CLI::ValidationError("--track", fmt::format("unknown track '{}': use {}",
                                                                  track, Tracks::NameList()));
            }
            // Stores the name held by the track table, not the text typed.
            options.track = std::string(found->name);
        }
        if (jobsOption->count() > 0) {
            options.jobs = ParseWholeOption<int>("--jobs", jobs, 1, MAX_JOBS);
        }
        if (jsonOption->count() > 0) {
            if (options.jsonPath.empty()) {
                throw CLI::ValidationError("--json",
                                           "expected a file name, or - for standard output");
            }
            // "-" is no path to try: opening it would create a file of that name.
            if (!options.JsonToStandardOutput()) {
                CheckWritable(options.jsonPath);
            }
        }
        if (shardOption->count() > 0) {
            ParseShard(shard, options.shardIndex, options.shardCount);
        }
        if (replaysOption->count() > 0) {
            if (options.replaysDir.empty()) {
                throw CLI::ValidationError("--replays", "expected a folder");
            }
            // Comes last, so the folder is made only when every other option has been accepted.
            CheckReplaysFolder(options.replaysDir);
        }
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        // Help ends with 0, and CLI11's various error codes all become 2, which leaves 1 for a run
        // that failed.
        return Exit{e.get_exit_code() == 0 ? 0 : (code == 0 ? 0 : 2)};
    }
    return options;
}

}  // namespace orbrace
