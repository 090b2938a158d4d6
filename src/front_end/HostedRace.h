#pragma once

#include <array>
#include <string>

#include "online/LobbyMessages.h"
#include "online_race/RaceHostSession.h"
#include "platform/core/Ref.h"
#include "race_types/PlayerType.h"

namespace orbrace {

class GameManager;
class LobbyServer;

// The race of the lobby hosted in the game, run here as a local quick race: the host's own
// player races at the keyboard, the other players' racers take their plays from the network,
// computer panels race as usual. The race scene goes back to the main menu (and so to the
// lobby) after its end.
class HostedRace {
public:
    HostedRace(LobbyServer& server, const lobby::RaceStart& start, int ownPanel);
    // Puts the player's own choices of the player selection and track back.
    ~HostedRace();
    HostedRace(const HostedRace&) = delete;
    HostedRace& operator=(const HostedRace&) = delete;

    // Once a frame: the players' inputs in, the race out; true once its end is sent.
    bool Update();

private:
    GameManager* Race();
    void Finish(const lobby::RaceEnd& end);

    LobbyServer& server_;
    RaceHostSession session_;
    std::array<lobby::Panel, lobby::PANELS> panelsAtStart_;
    std::array<PlayerType, lobby::PANELS> storedChoices_{};
    std::string storedTrack_;
    Ref<GameManager> race_;
    bool ended_ = false;
    // The race's pause as the players were last told it.
    bool paused_ = false;
};

}  // namespace orbrace
