#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace orbrace {

class MarathonData;
class QuickRaceData;

// What kind of race the race scene runs; only the concrete kind matters.
class ModeData {
public:
    ModeData() = default;
    virtual ~ModeData() = default;

    // The process-wide current mode (the race manager's `modeData`), set by the main menu or
    // the command line and kept across scene loads; empty until then.
    static std::unique_ptr<ModeData> current;
    ModeData(const ModeData&) = delete;
    ModeData& operator=(const ModeData&) = delete;

    // The seed the next race scene seeds the random generator with when it loads, so that
    // the race repeats (a simulated or replayed race); empty: the scene draws one itself.
    std::optional<uint64_t> raceSeed;
    // Whether the races of this mode keep their replay as the last one (the player's own
    // races, not simulated or replayed ones).
    bool keepsReplays = false;
    // After its race the game goes back to the main menu rather than on to another race
    // (a race of an online lobby, whose menu shows the lobby again).
    bool endsAtTheMenu = false;

    // The record as its kind, or null when it is another kind.
    virtual MarathonData* AsMarathon() { return nullptr; }
    virtual QuickRaceData* AsQuickRace() { return nullptr; }
    // The race runs on another machine and the scene only shows it.
    virtual bool RunsElsewhere() const { return false; }

    // An empty current mode counts as neither kind.
    static bool IsMarathon(ModeData* mode) { return mode != nullptr && mode->AsMarathon(); }
    static bool IsQuickRace(ModeData* mode) { return mode != nullptr && mode->AsQuickRace(); }
    // The race scene the mode races on, which becomes the current track (Tracks): a
    // marathon's follows its level; a quick race, or no mode, runs on the quick-race track.
    static std::string RaceScene(ModeData* mode);
};

}  // namespace orbrace
