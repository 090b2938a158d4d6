#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "online/LobbyClient.h"

namespace orbrace {

// The player behind `orbrace --join`: marks ready in the lobby (again after every race), logs
// the lobby and the races, as the leader starts once enough players are ready, and with a bot
// plays its own racer's cards as simulate's marathon bot does, the oldest one as soon as it has
// one.
class HeadlessPlayer {
public:
    struct Options {
        std::string address;
        std::string name;
        bool bot = false;
        // As the leader: start once this many players are ready (0: never start).
        int startWith = 0;
        // Leave after this many races (0: stay).
        int races = 0;
        // When set: the orbs as shown (interpolated) are appended to this file on every
        // step of a race, one line per orb ("TIME RACER X Y Z", TIME in the host's scene).
        std::string poseLog;
    };
    // A refused play (the orb off the track) is tried again after this long, as the bot
    // tries again on the next frame of a simulated race.
    static constexpr uint64_t RETRY_MS = 100;
    static constexpr uint64_t START_RETRY_MS = 500;

    HeadlessPlayer(LobbyClient& client, Options options);

    // After each service of the client: the exit code once the run is over.
    std::optional<int> Step(uint64_t nowMs);

private:
    void InTheLobby(uint64_t nowMs);
    void StartWhenEnoughAreReady(uint64_t nowMs);
    void RaceBegan();
    void PlayTheOldestCard(uint64_t nowMs);
    void ShowTakeOvers(const FollowerRace& race);
    std::optional<int> RaceEnded();
    void LogLobby() const;
    void LogShownPoses(const FollowerRace& race);

    LobbyClient& client_;
    Options options_;
    bool greeted_ = false;
    bool askedReady_ = false;
    bool racing_ = false;
    int racesRun_ = 0;
    uint64_t lastStartMs_ = 0;
    uint64_t lastPlayMs_ = 0;
    std::array<bool, lobby::PANELS> underComputer_{};
    lobby::LobbyState shown_;
    std::ofstream poses_;
    float lastPoseTime_ = -1.0f;
};

}  // namespace orbrace
