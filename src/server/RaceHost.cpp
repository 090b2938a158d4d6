/*
 * Runs the lobby's races one at a time; a non-null session_ marks a race under way. While idle,
 * Update asks the lobby for a start; during a race it passes on who is away and runs the frames
 * the clock says are due. After each frame the session sees the new state first and is then asked
 * whether the race has ended.
 */
#include "server/RaceHost.h"

#include "online/LobbyServer.h"
#include "online/RaceOutcome.h"
#include "online_race/RaceHostSession.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "race/GameManager.h"
#include "server/HeadlessRace.h"
#include "track/Orb.h"

namespace orbrace {

using namespace lobby;

RaceHost::RaceHost(LobbyServer& lobby, Options options)
    : lobby_(lobby), options_(std::move(options)) {
    if (!options_.poseLog.empty()) {
        poses_.open(options_.poseLog, std::ios::app);
        if (!poses_) {
            Log::Warning("Cannot write the pose log {}; the races run without it",
                         options_.poseLog);
        }
    }
}

// Defined here because the header only declares the types that the unique_ptr members delete.
RaceHost::~RaceHost() = default;

void RaceHost::Update(uint64_t nowMs) {
    if (!session_) {
        if (const auto start = lobby_.TakeRaceStart()) {
            Begin(*start, nowMs);
        }
        return;
    }
    for (const LobbyServer::AwayChange& change : lobby_.TakeAwayChanges()) {
        session_->SetAway(change.panel, change.away);
    }
    RunDueFrames(nowMs);
}

void RaceHost::Begin(const RaceStart& start, uint64_t nowMs) {
    // Copied so that Finish describes the panels as they were at the start, whatever the lobby
    // holds by then.
    panelsAtStart_ = lobby_.State().panels;
    race_ = std::make_unique<HeadlessRace>(options_.executable, start, lobby_.State());
    session_ = std::make_unique<RaceHostSession>(lobby_, start);
    startMs_ = nowMs;
    frames_ = 0;
    // Checked only after session_ exists, because Finish reads the start from it.
    if (!race_->Loaded()) {
        Log::Error("Race {} cannot be run: its scene does not load", start.number);
        Finish(RaceEnd{});
    }
}

void RaceHost::RunDueFrames(uint64_t nowMs) {
    // Counted from the start of the race rather than added up per call, so rounding does not pile
    // up: 1230 ms at speed 1 gives 1.23 / 0.05 = 24.6, so 24 frames are due. The subtraction is
    // unsigned, so nowMs must not be earlier than startMs_.
    const double gameSeconds = static_cast<double>(nowMs - startMs_) / 1000.0 * options_.speed;
    const auto due = static_cast<uint64_t>(gameSeconds / FRAME_SECONDS);
    // Frames over the limit stay due: with 50 outstanding, three calls run 20, 20 and 10, plus
    // what falls due meanwhile.
    for (uint64_t run = 0; frames_ < due && run < MAX_FRAMES_PER_UPDATE; ++run) {
        race_->Frame(FRAME_SECONDS);
        ++frames_;
        GameManager* race = race_->Manager();
        if (race == nullptr) {
            Finish(RaceEnd{});
            return;
        }
        session_->AfterFrame(*race);
        LogPoses(*race);
        if (const auto end = session_->End(*race)) {
            Finish(*end);
            return;
        }
        if (race->state == GameState::Ocurring && race->CurrentTime() > MAX_RACE_SECONDS) {
            Finish(RaceEnd{0, race->CurrentTime()});
            return;
        }
    }
}

void RaceHost::LogPoses(const GameManager& race) {
    if (!poses_.is_open()) {
        return;
    }
    const auto time = static_cast<float>(Time::time());
    for (const Ref<Orb>& orb : race.RacingOrbs()) {
        if (orb) {
            const glm::vec3 at = orb->GetGameObject().GetTransform().Position();
            poses_ << fmt::format("{} {} {} {} {}\n", time, orb->number, at.x, at.y, at.z);
        }
    }
}

void RaceHost::Finish(const RaceEnd& end) {
    // Must precede the resets, since Start() belongs to the session. `end` is the caller's own
    // value and outlives both objects.
    Log::Info("{}", RaceOutcome::Describe(session_->Start(), panelsAtStart_, end));
    session_.reset();
    race_.reset();
    lobby_.EndRace(end);
}

}  // namespace orbrace
