/*
 * Reads each given results file into a Shard, proves that together they hold one whole run, and
 * prints that run's race lines, table and final line. Control goes from ReadShard, once per file,
 * to CheckComplete, which compares the run identities and gathers the races in order, and then to
 * SimulationReport. The first problem found is logged and ends the command with 1 before anything
 * is printed to standard output.
 */
#include "simulate/SimulateMergeCommand.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "simulate/RaceResult.h"
#include "simulate/SimulationReport.h"

namespace orbrace {

namespace {

// What every shard of one run must agree on.
struct RunIdentity {
    // Compared as plain text, so two files merge only when their version strings are identical.
    std::string programVersion;
    std::string seed;
    // Races of the whole run, not of this file; CheckComplete counts up to it.
    int racesInRun = 0;
    int marathonLevel = 0;
    nlohmann::json panels;
    int shardCount = 1;

    // The defaulted comparison covers every field, so a field added here becomes one more thing
    // all files must agree on. What differs between shards by nature, such as the index or the
    // wall time, belongs in Shard.
    bool operator==(const RunIdentity&) const = default;
};

// One results file as read. The defaults of index and shardCount make a file without a "shard"
// entry count as shard 1 of 1.
struct Shard {
    RunIdentity run;
    int index = 1;
    double wallSeconds = 0.0;
    std::vector<RaceResult> races;
};

// Returns nothing once the reason has been logged, so the caller only has to stop. A missing key
// or a wrong type makes the JSON library throw, and the catch below turns that into the same kind
// of error line.
std::optional<Shard> ReadShard(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        Log::Error("Cannot merge {}: the file cannot be opened", path);
        return std::nullopt;
    }
    try {
        const nlohmann::json json = nlohmann::json::parse(file);
        // Checked before any other key is read, so a file of another format is reported by its
        // version and not by some key it lacks.
        if (json.at("formatVersion").get<int>() != SimulationReport::JSON_FORMAT_VERSION) {
            Log::Error("Cannot merge {}: results format version {} is unknown", path,
                       json.at("formatVersion").dump());
            return std::nullopt;
        }
        Shard shard;
        shard.run.programVersion = json.at("programVersion").get<std::string>();
        shard.run.seed = json.at("seed").get<std::string>();
        shard.run.marathonLevel = json.at("marathonLevel").get<int>();
        // A file without "panels" gives a JSON null here, and two nulls compare equal, so such
        // files can still be merged with each other.
        shard.run.panels = json.value("panels", nlohmann::json());
        shard.wallSeconds = json.at("wallSeconds").get<double>();
        for (const nlohmann::json& race : json.at("races")) {
            shard.races.push_back(RaceResult::FromJson(race));
        }
        // A file of a run without shards is the whole run.
        shard.run.racesInRun = json.value("racesInRun", static_cast<int>(shard.races.size()));
        if (const auto found = json.find("shard"); found != json.end()) {
            shard.index = found->at("index").get<int>();
            shard.run.shardCount = found->at("count").get<int>();
        }
        return shard;
    } catch (const std::exception& e) {
        Log::Error("Cannot merge {}: not the --json file of a simulate run ({})", path, e.what());
        return std::nullopt;
    }
}

// Every race of the run exactly once, from shards of the same run.
bool CheckComplete(const std::vector<std::string>& paths, const std::vector<Shard>& shards,
                   std::vector<RaceResult>& races) {
    std::set<int> shardIndexes;
    for (size_t i = 0; i < shards.size(); ++i) {
        // Comparing each shard with the first is enough, as equality carries over to all of them.
        // Main never passes an empty list, which shards[0] relies on.
        if (!(shards[i].run == shards[0].run)) {
            Log::Error(
                "Cannot merge {}: it is of another run than {} (seed, racers, races, "
                "version or shard count differ)",
                paths[i], paths[0]);
            return false;
        }
        // Catches a file given twice by its index, with a clearer message than the race count
        // below could give.
        if (!shardIndexes.insert(shards[i].index).second) {
            Log::Error("Cannot merge {}: shard {}/{} is given twice", paths[i], shards[i].index,
                       shards[i].run.shardCount);
            return false;
        }
        races.insert(races.end(), shards[i].races.begin(), shards[i].races.end());
    }
    // Shards interleave: with three of them, the first holds races 1, 4, 7 and the second 2, 5, 8.
    // Appended file by file they are out of order, and the check below needs race n at position n
    // - 1.
    std::sort(races.begin(), races.end(),
              [](const RaceResult& a, const RaceResult& b) { return a.race < b.race; });
    for (int race = 1; race <= shards[0].run.racesInRun; ++race) {
        const size_t at = static_cast<size_t>(race - 1);
        // With races 1, 2, 4 of a run of 4, position 2 holds 4 where 3 is expected, so race 3 is
        // reported. The size test comes first, as the list may end early.
        if (at >= races.size() || races[at].race != race) {
            Log::Error("Cannot merge: race {} of {} is in none of the files (or in two)", race,
                       shards[0].run.racesInRun);
            return false;
        }
    }
    // The loop looks only at the first racesInRun entries. Races 1, 2, 3, 3 of a run of 3 pass it
    // and are caught here by their count of 4.
    if (races.size() != static_cast<size_t>(shards[0].run.racesInRun)) {
        Log::Error("Cannot merge: the files hold {} races of a run of {}", races.size(),
                   shards[0].run.racesInRun);
        return false;
    }
    return true;
}

}  // namespace

int SimulateMergeCommand::Main(const std::string&, const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
        // Called without files, the usage is an error: it goes to stderr with exit code 2. Asked
        // for, it goes to stdout with 0.
        std::fprintf(arguments.empty() ? stderr : stdout,
                     "Usage: orbrace simulate-merge FILE...\n"
                     "Merges the --json files of the shards of one simulate run (simulate "
                     "--shard K/N) into the report that one run of all its races prints.\n");
        return arguments.empty() ? 2 : 0;
    }
    std::vector<Shard> shards;
    for (const std::string& path : arguments) {
        std::optional<Shard> shard = ReadShard(path);
        if (!shard) {
            return 1;
        }
        shards.push_back(std::move(*shard));
    }
    std::vector<RaceResult> races;
    if (!CheckComplete(arguments, shards, races)) {
        return 1;
    }
    double wall = 0.0;
    for (const Shard& shard : shards) {
        wall = std::max(wall, shard.wallSeconds);
    }
    for (const RaceResult& race : races) {
        std::printf("%s\n", SimulationReport::RaceLine(race).c_str());
    }
    // The races are moved into the report, so their lines have to be printed before this.
    const SimulationReport report(std::move(races), wall);
    std::printf("\n%s\n%s\n", report.Table().c_str(), report.FinalLine().c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace orbrace
