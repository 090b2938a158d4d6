/*
 * Keeps a player's replays by copying the last race's file under a name made from its date, mode
 * and winner. SaveLast decodes that file first, because mode and winner come from its contents,
 * then finds a free name, copies and lets DropOldest trim the folder. Naming and trimming belong
 * together: the date prefix SavedName writes is what IsSaved recognises and what the sort goes by.
 */
#include "replay/ReplayLibrary.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "replay/ReplayReader.h"

namespace orbrace {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view EXTENSION = ".replay";

// A saved replay's name starts with its date: "YYYY-MM-DD_"; the last replay's does not.
bool IsSaved(const fs::path& file) {
    const std::string name = file.filename().string();
    // The size test comes first, so that the indexes up to 10 exist. "last.replay" has exactly 11
    // characters and fails it, which keeps the last replay from being dropped.
    return name.size() > 11 && name.ends_with(EXTENSION) && name[4] == '-' && name[7] == '-' &&
           name[10] == '_' && std::isdigit(static_cast<unsigned char>(name[0])) != 0;
}

}  // namespace

fs::path ReplayLibrary::Folder() {
    return PreferenceStore::DataFolder() / "replays";
}

std::string ReplayLibrary::SavedName(const Replay& replay,
                                     std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char date[32];
    // Zero-padded fields from year down to second make the order of names the order of dates.
    std::strftime(date, sizeof date, "%Y-%m-%d_%H-%M-%S", &local);
    const char* mode = replay.mode == Replay::Mode::Marathon ? "marathon" : "quick-race";
    const std::string winner =
        replay.winner == 0 ? std::string("no-winner") : fmt::format("player-{}", replay.winner);
    return fmt::format("{}_{}_{}{}", date, mode, winner, EXTENSION);
}

Result<fs::path> ReplayLibrary::SaveLast(std::chrono::system_clock::time_point when) {
    const Result<Replay> last = ReplayReader::Read(LastReplay());
    if (!last.Ok()) {
        return Result<fs::path>::Failure(last.ErrorMessage());
    }
    const fs::path folder = Folder();
    const std::string name = SavedName(last.Value(), when);
    // The number goes before the extension, as in "player-3-2.replay", so that IsSaved still
    // recognises the file.
    const std::string stem = name.substr(0, name.size() - EXTENSION.size());
    fs::path saved = folder / name;
    // Two saves within a second: the second one gets a number, neither is lost.
    for (int again = 2; fs::exists(saved); ++again) {
        saved = folder / fmt::format("{}-{}{}", stem, again, EXTENSION);
    }
    std::error_code error;
    fs::copy_file(LastReplay(), saved, error);
    if (error) {
        return Result<fs::path>::Failure(
            fmt::format("Could not save the replay {}: {}", saved.string(), error.message()));
    }
    // The new copy is already in the folder and counts towards the limit.
    DropOldest(folder, MAX_SAVED);
    return saved;
}

void ReplayLibrary::DropOldest(const fs::path& folder, size_t keep) {
    std::error_code error;
    std::vector<fs::path> saved;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && IsSaved(entry.path())) {
            saved.push_back(entry.path());
        }
    }
    if (saved.size() <= keep) {
        return;
    }
    std::sort(saved.begin(), saved.end());
    // Adding `keep` avoids an unsigned subtraction. With 52 files and 50 to keep, indexes 0 and 1
    // go.
    for (size_t i = 0; i + keep < saved.size(); ++i) {
        // A file that is already gone gives false without an error, so it is not logged; a real
        // failure is, and the loop goes on.
        if (!fs::remove(saved[i], error) && error) {
            Log::Warning("Could not remove the old replay {}: {}", saved[i].string(),
                         error.message());
        }
    }
}

}  // namespace orbrace
