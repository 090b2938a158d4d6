#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orbrace {

// The race tracks, in marathon order, and the track the race scene runs on. Each track is
// a race scene of its own, made by tools/make_track.py from tools/track_table.py.
class Tracks {
public:
    struct Track {
        // As --track and --list-tracks write it.
        std::string_view name;
        // As the player sees it (translated where shown).
        std::string_view title;
        std::string_view scene;
    };

    static std::span<const Track> All();
    static const Track& Default();
    // The track of that name, any case; none for an unknown name.
    static const Track* Find(std::string_view name);
    // As stored (in the high scores): 1 for the first track on, 0 for none or an unknown
    // name; a number no track has gives none.
    static int NumberOf(std::string_view name);
    static const Track* ByNumber(int number);
    // Level 1 races on the first track, each later level on the next, round again after the
    // last.
    static const Track& ForMarathonLevel(int level);
    // The race scene of a marathon at `marathonLevel` (its track follows the level), or of a
    // quick race (the quick-race track) for 0; it becomes the current track.
    static std::string RaceScene(int marathonLevel);
    // "meadow, canyon, ...", for messages.
    static std::string NameList();

    // The track of the race scene loaded last (or about to be): process-wide, beside the
    // current mode.
    static inline std::string current = "meadow";
    // The track quick races run on, set by --track.
    static inline std::string quickRace = "meadow";
    // --track named the quick-race track: it wins over the one the player chose last time.
    static inline bool quickRaceFromCommandLine = false;
};

}  // namespace orbrace
