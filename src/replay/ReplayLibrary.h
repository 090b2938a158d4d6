#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/core/Result.h"
#include "replay/Replay.h"

namespace orbrace {

// The player's replays: the last race's, kept until the next race ends, and the ones the
// player saved, named by date, mode and winner, of which the newest MAX_SAVED are kept.
// Every path is made here from the data folder; none comes from outside.
class ReplayLibrary {
public:
    static constexpr size_t MAX_SAVED = 50;
    static constexpr const char* LAST_REPLAY = "last.replay";

    // $XDG_DATA_HOME/orbrace/replays (~/.local/share when unset).
    static std::filesystem::path Folder();
    static std::filesystem::path LastReplay() { return Folder() / LAST_REPLAY; }
    // "2027-01-03_01-25-33_quick-race_player-3.replay", the date in local time.
    static std::string SavedName(const Replay& replay, std::chrono::system_clock::time_point when);
    // Copies the last replay under its saved name and drops the oldest saved ones past
    // MAX_SAVED; the saved file's path.
    static Result<std::filesystem::path> SaveLast(std::chrono::system_clock::time_point when);
    // Keeps the newest `keep` saved replays of `folder` (by name, which sorts by date).
    static void DropOldest(const std::filesystem::path& folder, size_t keep);
};

}  // namespace orbrace
