/*
 * Holds the fixed table of tracks and picks the race scene from it. RaceScene takes the track from
 * the marathon's level, or else looks up the quick-race name, and falls back to the first track.
 * It also writes the shared current track, so calling it is more than a query.
 */
#include "race/Tracks.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "race/ModeData.h"
#include "race/MarathonData.h"

namespace orbrace {

namespace {

// The first keeps today's race scene, so that its races stay what they were.
constexpr std::array<Tracks::Track, 6> TRACKS = {{
    {"meadow", "Meadow", "Game"},
    {"canyon", "Canyon", "TrackCanyon"},
    {"snow", "Snow", "TrackSnow"},
    {"night", "Night", "TrackNight"},
    {"desert", "Desert", "TrackDesert"},
    {"sky-islands", "Sky Islands", "TrackSkyIslands"},
}};

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // The cast matters because tolower is undefined for negative values, which a plain char
        // can hold.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::span<const Tracks::Track> Tracks::All() {
    return TRACKS;
}

const Tracks::Track& Tracks::Default() {
    return TRACKS.front();
}

const Tracks::Track* Tracks::Find(std::string_view name) {
    const auto found =
        std::ranges::find_if(TRACKS, [&](const Track& t) { return SameName(t.name, name); });
    // The pointer leads into the static table, so it stays valid and must not be freed.
    return found == TRACKS.end() ? nullptr : &*found;
}

const Tracks::Track& Tracks::ForMarathonLevel(int level) {
    const int count = static_cast<int>(TRACKS.size());
    // The added count brings levels below 1 back into range: level 8 gives 7 % 6 = 1, canyon,
    // while level 0 gives (-1 + 6) % 6 = 5, sky-islands.
    const int index = ((level - 1) % count + count) % count;
    return TRACKS[static_cast<size_t>(index)];
}

std::string Tracks::RaceScene(ModeData* mode) {
    const Track* track = nullptr;
    if (MarathonData* marathon = mode != nullptr ? mode->AsMarathon() : nullptr) {
        track = &ForMarathonLevel(marathon->level);
    } else {
        track = Find(quickRace);
    }
    // Only the quick-race lookup can come back empty, for a name that no track has.
    if (track == nullptr) {
        track = &Default();
    }
    current = std::string(track->name);
    return std::string(track->scene);
}

std::string Tracks::NameList() {
    std::string list;
    for (const Track& t : TRACKS) {
        if (!list.empty()) {
            list += ", ";
        }
        list += t.name;
    }
    return list;
}

}  // namespace orbrace
