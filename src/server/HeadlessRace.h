#pragma once

#include <memory>
#include <string>

#include "online/LobbyMessages.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace orbrace {

class GameManager;

// The race scene of an online race, run headless in an engine of its own as a local quick
// race runs: the lobby's panels become the player selection's choices (players as pointer
// players, whose presses the host makes for them; open panels as easy computer players) and
// the selection is confirmed as soon as it takes presses.
class HeadlessRace {
public:
    HeadlessRace(const std::string& executable, const lobby::RaceStart& start,
                 const lobby::LobbyState& lobby);
    ~HeadlessRace();
    HeadlessRace(const HeadlessRace&) = delete;
    HeadlessRace& operator=(const HeadlessRace&) = delete;

    // Whether the scene loaded; its error is logged when not.
    bool Loaded() const { return loaded_; }
    // One frame of `seconds` of real time.
    void Frame(double seconds);
    // The race scene's manager; null once the scene has gone.
    GameManager* Manager();

private:
    void ConfirmTheSelection(GameManager& race);

    Engine engine_;
    bool loaded_ = false;
    Ref<GameManager> manager_;
};

}  // namespace orbrace
