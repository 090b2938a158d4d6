/*
 * Plays through a lobby client without a screen, one Step at a time. Each Step compares the
 * client's phase with racing_, which remembers whether a race was under way, to notice when a race
 * begins or ends; the phase then selects the lobby work or the race work. Step returns nothing
 * while the run goes on and an exit code once it is over. The waits are unsigned differences of
 * the times passed in, so those must come from one clock that does not run backwards.
 */
#include "online/HeadlessPlayer.h"

#include <algorithm>

#include <fmt/format.h>

#include "online/RaceOutcome.h"
#include "platform/log/Log.h"

namespace orbrace {

using namespace lobby;
using Phase = LobbyClient::Phase;

HeadlessPlayer::HeadlessPlayer(LobbyClient& client, Options options)
    : client_(client), options_(std::move(options)) {
    if (!options_.poseLog.empty()) {
        // Append mode keeps what earlier runs wrote to the same file.
        poses_.open(options_.poseLog, std::ios::app);
        if (!poses_) {
            Log::Warning("Cannot write the pose log {}; the races run without it",
                         options_.poseLog);
        }
    }
}

std::optional<int> HeadlessPlayer::Step(uint64_t nowMs) {
    const Phase phase = client_.CurrentPhase();
    // A connection closed before the greeting counts as a failed join, whatever the reason. This
    // test has to come before the one below, which would return 0 if the host had closed the
    // lobby.
    if (phase == Phase::Refused || (phase == Phase::Closed && !greeted_)) {
        Log::Error("Cannot join {}: {}", options_.address, client_.Ending());
        return 1;
    }
    if (phase == Phase::Closed) {
        // The host closing its lobby is the end of a run; a host that vanished is a failure.
        if (client_.Ending() == "the host closed the lobby") {
            Log::Info("The lobby ended: {}", client_.Ending());
            return 0;
        }
        Log::Error("The lobby ended: {}", client_.Ending());
        return 1;
    }
    if (phase == Phase::Racing && !racing_) {
        RaceBegan();
    }
    // The race is wound up before the lobby work. That clears askedReady_, so the same Step can
    // mark ready for the next race, and a run that has reached its race limit returns without
    // marking ready again.
    if (phase == Phase::Joined && racing_) {
        if (const auto exit = RaceEnded()) {
            return exit;
        }
    }
    if (phase == Phase::Joined) {
        InTheLobby(nowMs);
    } else if (phase == Phase::Racing) {
        PlayTheOldestCard(nowMs);
    }
    return std::nullopt;
}

void HeadlessPlayer::InTheLobby(uint64_t nowMs) {
    if (!greeted_) {
        greeted_ = true;
        Log::Info("Joined {} as {} on panel {}", options_.address, options_.name,
                  client_.Panel() + 1);
    }
    // Comparing with the last logged state keeps an unchanged lobby from being logged, or asked
    // for readiness, on every Step.
    const bool changed = client_.State() != shown_;
    if (changed) {
        shown_ = client_.State();
        LogLobby();
    }
    if (changed || !askedReady_) {
        // Once on joining, and again whenever the lobby shows us not ready: after a race,
        // and after joining during one (the host takes no ready marks while racing).
        const Panel& own = shown_.panels[static_cast<size_t>(client_.Panel())];
        if (!askedReady_ || !own.ready) {
            askedReady_ = true;
            client_.SetReady(true);
        }
    }
    StartWhenEnoughAreReady(nowMs);
}

void HeadlessPlayer::StartWhenEnoughAreReady(uint64_t nowMs) {
    // The request time is kept so that a start that has not yet taken effect is asked for again
    // only after START_RETRY_MS, not on each Step.
    if (options_.startWith <= 0 || !client_.Leads() || nowMs - lastStartMs_ < START_RETRY_MS) {
        return;
    }
    const auto& panels = client_.State().panels;
    const auto players = std::count_if(panels.begin(), panels.end(), [](const Panel& panel) {
        return panel.kind == PanelKind::Player;
    });
    const auto ready = std::count_if(panels.begin(), panels.end(), [](const Panel& panel) {
        return panel.kind == PanelKind::Player && panel.ready;
    });
    // Everyone present must be ready, not just enough of them: with startWith 2 and three players,
    // two ready ones still wait for the third. Panels of computer players count in neither number.
    if (ready >= options_.startWith && ready == players) {
        lastStartMs_ = nowMs;
        client_.RequestStart();
    }
}

void HeadlessPlayer::RaceBegan() {
    racing_ = true;
    underComputer_ = {};
    // Each race is logged from its own beginning. Keeping the last race's final time would
    // suppress poses until the new scene clock had passed it.
    lastPoseTime_ = -1.0f;
    const RaceStart& race = client_.Race();
    Log::Info("Race {} starts on {}, as racer {}", race.number, race.track,
              client_.Follower() != nullptr ? client_.Follower()->OwnRacer() : 0);
}

void HeadlessPlayer::PlayTheOldestCard(uint64_t nowMs) {
    const FollowerRace* race = client_.Follower();
    if (race == nullptr) {
        return;
    }
    ShowTakeOvers(*race);
    LogShownPoses(*race);
    // Only one play is in flight at a time. A refused card leaves the pending list and shows in
    // the hand again, so it is retried once RETRY_MS has passed since it was sent.
    if (!options_.bot || race->PendingPlays() > 0 || nowMs - lastPlayMs_ < RETRY_MS) {
        return;
    }
    const std::vector<HandCard> hand = race->ShownHand(race->OwnRacer());
    if (!hand.empty()) {
        lastPlayMs_ = nowMs;
        client_.PlayCard(hand.front().id);
    }
}

// In the host's words: which racers a computer player races for while their player is away.
void HeadlessPlayer::ShowTakeOvers(const FollowerRace& race) {
    for (size_t panel = 0; panel < PANELS; ++panel) {
        const int racer = race.Start().racers[panel];
        const bool computer = race.Computer(racer);
        // Only a change is logged. A panel whose racer is 0 stays silent, because Computer answers
        // false for it and the flags start each race as false.
        if (computer == underComputer_[panel]) {
            continue;
        }
        underComputer_[panel] = computer;
        const std::string& name = race.Panels()[panel].name;
        if (computer) {
            Log::Info("A computer player races for {} (racer {}) until they are back", name, racer);
        } else {
            Log::Info("{} races racer {} again", name, racer);
        }
    }
}

std::optional<int> HeadlessPlayer::RaceEnded() {
    racing_ = false;
    askedReady_ = false;
    // The race counts towards the limit even when there is no result to log below.
    ++racesRun_;
    if (const FollowerRace* race = client_.Follower(); race != nullptr && client_.LastRaceEnd()) {
        Log::Info("{}",
                  RaceOutcome::Describe(client_.Race(), race->Panels(), *client_.LastRaceEnd()));
        const auto own = std::count_if(
            race->Plays().begin(), race->Plays().end(),
            [race](const CardPlayed& play) { return play.racer == race->OwnRacer(); });
        Log::Info("Race {}: {} cards of racer {} were played", client_.Race().number, own,
                  race->OwnRacer());
    }
    if (options_.races > 0 && racesRun_ >= options_.races) {
        client_.Leave();
        Log::Info("Left the lobby after {} races", racesRun_);
        return 0;
    }
    return std::nullopt;
}

void HeadlessPlayer::LogShownPoses(const FollowerRace& race) {
    const float time = race.ShownSceneTime();
    // The shown time trails the newest snapshot by a fixed delay, so it moves only when a newer
    // one arrives. A snapshot at 3.00 logs the poses at 2.85 once, and further Steps write nothing
    // until the next.
    if (!poses_.is_open() || time <= lastPoseTime_) {
        return;
    }
    lastPoseTime_ = time;
    for (int racer = 1; racer <= MAX_RACER; ++racer) {
        if (const auto pose = race.PoseAt(racer, time)) {
            const glm::vec3& at = pose->position;
            poses_ << fmt::format("{} {} {} {} {}\n", time, racer, at.x, at.y, at.z);
        }
    }
}

void HeadlessPlayer::LogLobby() const {
    std::string panels;
    for (const Panel& panel : client_.State().panels) {
        // Indexed by the value of PanelKind, so the words must follow the enum's order and a new
        // kind needs a word here.
        static constexpr const char* KINDS[] = {"open", "player", "easy", "normal", "hard"};
        panels += fmt::format(
            "{}[{}{}{}]", panels.empty() ? "" : " ", KINDS[static_cast<int>(panel.kind)],
            panel.name.empty() ? "" : " " + panel.name, panel.ready ? " ready" : "");
    }
    Log::Info("Lobby: {}", panels);
}

}  // namespace orbrace
