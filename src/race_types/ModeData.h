#pragma once

namespace orbrace {

class MarathonData;
class QuickRaceData;

// What kind of race the race scene runs; only the concrete kind matters. The current mode is
// GameManager::modeData.
class ModeData {
public:
    ModeData() = default;
    virtual ~ModeData() = default;
    ModeData(const ModeData&) = delete;
    ModeData& operator=(const ModeData&) = delete;

    // The record as its kind, or null when it is another kind.
    virtual MarathonData* AsMarathon() { return nullptr; }
    virtual QuickRaceData* AsQuickRace() { return nullptr; }

    // An empty current mode counts as neither kind.
    static bool IsMarathon(ModeData* mode) { return mode != nullptr && mode->AsMarathon(); }
    static bool IsQuickRace(ModeData* mode) { return mode != nullptr && mode->AsQuickRace(); }
};

}  // namespace orbrace
