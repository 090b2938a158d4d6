#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "race_types/PlayerType.h"

namespace orbrace {

// What `orbrace simulate` was asked to run.
struct SimulateOptions {
    static constexpr int PANEL_COUNT = 4;
    static constexpr int MAX_RACES = 1000000;
    static constexpr int MAX_JOBS = 256;

    int races = 20;
    uint64_t seed = 1;
    // The four panels of the player selection, in panel-number order (quick races).
    std::vector<PlayerType> panels{PlayerType::CPUEasy, PlayerType::CPUNormal, PlayerType::CPUHard,
                                   PlayerType::CPUHard};
    // The track every race runs on (a name of Tracks, as it spells it).
    std::string track = "meadow";
    // 0: quick races; otherwise marathon races at this level with a bot on the human's orb.
    int marathonLevel = 0;
    // Worker processes (1: every race in this process).
    int jobs = 1;
    // Empty: no JSON; "-": standard output.
    std::string jsonPath;
    // A worker process: race numbers come on stdin, one result per line goes to stdout.
    bool worker = false;
    // The executable, to find the assets and to start workers.
    std::string executable;
    // Shard `shardIndex` (from 1) of `shardCount`: only the races whose number minus one is
    // shardIndex - 1 modulo shardCount, each with the seed it has in the whole run.
    int shardIndex = 1;
    int shardCount = 1;
    // Empty: no replays; otherwise every race's replay is written there.
    std::string replaysDir;

    struct Exit {
        int code;
    };
    // `arguments` are those after the word "simulate". Returns the options, or the exit code
    // after printing help (0) or one usage error line (2).
    static std::variant<SimulateOptions, Exit> Parse(const std::string& executable,
                                                     const std::vector<std::string>& arguments);
    // "easy", "normal", "hard" (any case) to the computer player types.
    static bool ParseLevel(const std::string& name, PlayerType& type);
    bool JsonToStandardOutput() const { return jsonPath == "-"; }
    // The race numbers this process runs, in order.
    std::vector<int> RacesToRun() const;
    bool Sharded() const { return shardCount > 1; }
    // The computer player types back to "easy", "normal", "hard".
    static std::string LevelName(PlayerType type);
};

}  // namespace orbrace
