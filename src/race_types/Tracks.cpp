/*
 * Maps between a track's name, its stored number, a marathon level and a scene, all through one
 * fixed table. The order of the table carries meaning: it sets both the stored numbers and the
 * marathon sequence, so moving an entry changes what saved numbers refer to. RaceScene chooses a
 * track and records it in the shared current track before returning its scene.
 */
#include "race_types/Tracks.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/i18n/Translation.h"

namespace orbrace {

namespace {

// The first keeps today's race scene, so that its races stay what they were.
constexpr std::array<Tracks::Track, 6> TRACKS = {{
    {"meadow", TextKey("Meadow"), "Game"},
    {"canyon", TextKey("Canyon"), "TrackCanyon"},
    {"snow", TextKey("Snow"), "TrackSnow"},
    {"night", TextKey("Night"), "TrackNight"},
    {"desert", TextKey("Desert"), "TrackDesert"},
    {"sky-islands", TextKey("Sky Islands"), "TrackSkyIslands"},
}};

bool SameName(std::string_view a, std::string_view b) {
    // Passing both ends makes the lengths count too, so "snow" does not match "snowy".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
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
    const auto found = std::find_if(TRACKS.begin(), TRACKS.end(),
                                    [&](const Track& t) { return SameName(t.name, name); });
    return found == TRACKS.end() ? nullptr : &*found;
}

int Tracks::NumberOf(std::string_view name) {
    const Track* track = Find(name);
    // The distance from the table's start is the index, and one is added to leave 0 free for no
    // track: snow is at index 2 and gives 3.
    return track == nullptr ? 0 : static_cast<int>(track - TRACKS.data()) + 1;
}

const Tracks::Track* Tracks::ByNumber(int number) {
    // Checked before the subtraction and the unsigned cast, so 0, negative numbers and 7 give null
    // instead of a wild index.
    const bool known = number >= 1 && number <= static_cast<int>(TRACKS.size());
    return known ? &TRACKS[static_cast<size_t>(number - 1)] : nullptr;
}

const Tracks::Track& Tracks::ForMarathonLevel(int level) {
    const int count = static_cast<int>(TRACKS.size());
    // Level 7 gives 6 % 6 = 0 and starts again at meadow.
    const int index = ((level - 1) % count + count) % count;
    return TRACKS[static_cast<size_t>(index)];
}

std::string Tracks::RaceScene(int marathonLevel) {
    const Track* track = nullptr;
    // Zero and negative levels both mean a quick race here, so the wrap for levels below 1 matters
    // only to direct callers of ForMarathonLevel.
    if (marathonLevel > 0) {
        track = &ForMarathonLevel(marathonLevel);
    } else {
        track = Find(quickRace);
    }
    // An unknown quick-race name ends up on the first track, so a scene is returned in every case.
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
