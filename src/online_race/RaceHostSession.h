#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "online/LobbyMessages.h"
#include "platform/core/Ref.h"

namespace orbrace {

class Card;
class GameManager;
class GoalWatcher;
class LobbyServer;
class Orb;

// The host's side of an online race, on a race the host runs exactly as a local one: between
// frames it plays the cards the players sent (each player only its own racer's), and sends
// everyone the orbs, the hands, the plays, the pause and the end. A racer whose player has
// gone plays on under a computer player until the player is back.
class RaceHostSession {
public:
    // `hostPanel`: the panel of the host's own player, who may resume anyone's pause; -1 for
    // a dedicated server.
    RaceHostSession(LobbyServer& lobby, lobby::RaceStart start, int hostPanel = -1);
    ~RaceHostSession();
    RaceHostSession(const RaceHostSession&) = delete;
    RaceHostSession& operator=(const RaceHostSession&) = delete;

    // Once a host frame, after the frame has run: takes the players' inputs and sends what
    // changed and where the orbs are.
    void AfterFrame(GameManager& race);
    // The panel's player has gone (true: its racer goes to a computer player) or is back.
    void SetAway(int panel, bool away);
    // The host's own player paused or resumed the race on this machine (it is so already).
    void PausedHere(bool paused);
    // How the race ended, once it has: the winner the goal saw and the race clock.
    std::optional<lobby::RaceEnd> End(const GameManager& race) const;

    const lobby::RaceStart& Start() const { return start_; }

private:
    struct Racer {
        // The cards of the racer's hand and the numbers the clients know them by.
        std::vector<std::pair<Ref<Card>, uint16_t>> ids;
        uint16_t nextId = 1;
        uint16_t lastPlay = 0;
        lobby::Hand sent;
        bool away = false;
    };

    void TakeRemoteRacersOffTheDevices(GameManager& race);
    void WatchTheGoal(GameManager& race);
    void HearComputerCards(GameManager& race);
    void Apply(GameManager& race, int panel, const lobby::Message& input);
    void PlayCard(GameManager& race, int racer, uint16_t id);
    void Pause(GameManager& race, int panel, bool pause);
    // Tells everyone who paused or resumed.
    void Announce(int panel, bool pause);
    void PlayForAbsentPlayers(GameManager& race);
    lobby::Hand HandOf(const Orb& orb, Racer& racer);
    void SendChangedHands(GameManager& race);
    void SendSnapshot(const GameManager& race);
    std::string NameOf(int panel) const;
    int RacerOf(int panel) const;

    LobbyServer& lobby_;
    lobby::RaceStart start_;
    int hostPanel_ = -1;
    // By racer number; entry 0 unused.
    std::array<Racer, lobby::MAX_RACER + 1> racers_{};
    Ref<GoalWatcher> watcher_;
    // The race whose computer card plays this session hears, until it ends.
    Ref<GameManager> heard_;
    uint32_t sequence_ = 0;
    // The panel whose player paused the race; -1 while it runs; ANYONE once the pauser has
    // gone.
    static constexpr int ANYONE = lobby::PANELS;
    int pausedBy_ = -1;
    // The names as the lobby showed them when the race started.
    std::array<std::string, lobby::PANELS> names_{};
    // Panels of players on other machines whose orbs still answer this machine's devices.
    std::array<bool, lobby::PANELS> remote_{};
};

}  // namespace orbrace
