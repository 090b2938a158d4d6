#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/Result.h"
#include "race_types/GameState.h"

namespace orbrace {

class Orb;

// What the race's screens (the canvas, the camera, the HUD, the menus of the race scene) read
// from the race and ask of it. The race manager is the one race; it hands itself to each
// screen as a weak handle when it builds the race, so no screen looks for it.
class RaceControl {
public:
    // The input button that pauses and resumes.
    static constexpr const char* PAUSE_BUTTON = "Pause";

    virtual GameState State() const = 0;
    // The race clock in seconds.
    virtual float CurrentTime() const = 0;
    virtual bool Paused() const = 0;
    // The player who paused, for a race paused by someone on another machine; empty when
    // the race was paused here.
    virtual std::string PausedBy() const { return {}; }
    // More than one racing orb is not a computer player.
    virtual bool IsMultiplayer() const = 0;
    // Entry n holds orb number n; entry 0 stays empty. Empty before the race is set up.
    virtual const std::vector<Ref<Orb>>& OrbArray() const = 0;
    // The racing orbs in number order.
    virtual const std::vector<Ref<Orb>>& RacingOrbs() const = 0;
    // The middle of the start line; none without a track.
    virtual std::optional<glm::vec3> StartCenter() const = 0;
    // A marathon whose human has not picked an orb yet, in the race's player selection.
    virtual bool PicksTheMarathonOrb() const = 0;
    // The race is a replay played again (nothing of it is kept, nothing is offered at its end).
    virtual bool PlaysAReplay() const = 0;

    virtual void TogglePause() = 0;
    virtual void CancelGame() = 0;
    virtual void StartQuickRace() = 0;
    // The selection is stored already: loads the race scene of `trackName`, whose race then
    // starts with those choices once its opening spin ends.
    virtual void StartQuickRaceOn(std::string_view trackName) = 0;
    virtual void StartMarathon(Orb& selectedOrb) = 0;
    virtual void BackToMainMenu(bool gameLost) = 0;
    virtual void OnCameraInitialAnimationEnd() = 0;
    // Once the race is decided: plays its replay in the window, then goes on where the race
    // would have gone. A replay that cannot be read is a failure and the race goes on.
    virtual Status WatchReplay() = 0;

protected:
    ~RaceControl() = default;
};

}  // namespace orbrace
