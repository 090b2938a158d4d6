#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "online/LobbyMessages.h"

namespace orbrace {

class GameManager;
class HeadlessRace;
class LobbyServer;
class RaceHostSession;

// The dedicated server's races, one after another: each race the lobby's leader starts runs
// headless on the host at the pace of real time (or a fixed multiple of it), and the lobby
// opens again once it is over.
class RaceHost {
public:
    struct Options {
        std::string executable;
        // Game seconds per real second: 1 for play; above 1 for tests.
        double speed = 1.0;
        // When set: every host frame's scene time and orb positions are appended to this
        // file, one line per orb ("TIME RACER X Y Z"), for comparing with the players' view.
        std::string poseLog;
    };
    // Real seconds of a host frame: a snapshot goes out after each one.
    static constexpr double FRAME_SECONDS = 0.05;
    // A race with no winner by then is given up (seconds of race time).
    static constexpr float MAX_RACE_SECONDS = 900.0f;

    RaceHost(LobbyServer& lobby, Options options);
    ~RaceHost();
    RaceHost(const RaceHost&) = delete;
    RaceHost& operator=(const RaceHost&) = delete;

    // After each service of the lobby, with the time on a steady clock: starts the race the
    // leader asked for, runs the frames that are due and ends the race once it is decided.
    void Update(uint64_t nowMs);
    bool Racing() const { return session_ != nullptr; }

private:
    void Begin(const lobby::RaceStart& start, uint64_t nowMs);
    void RunDueFrames(uint64_t nowMs);
    void Finish(const lobby::RaceEnd& end);
    void LogPoses(const GameManager& race);

    // Frames a late update may catch up with at once, so the lobby stays answered.
    static constexpr uint64_t MAX_FRAMES_PER_UPDATE = 20;

    LobbyServer& lobby_;
    Options options_;
    std::unique_ptr<HeadlessRace> race_;
    std::unique_ptr<RaceHostSession> session_;
    std::array<lobby::Panel, lobby::PANELS> panelsAtStart_{};
    uint64_t startMs_ = 0;
    uint64_t frames_ = 0;
    std::ofstream poses_;
};

}  // namespace orbrace
