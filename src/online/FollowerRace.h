#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "online/LobbyMessages.h"

namespace orbrace {

// A client's view of the race the host runs: the orbs follow the host's snapshots, shown a
// little in the past so that there are two snapshots to interpolate between; the hands and
// the pause come from the host's events. The player's own card play shows in its hand at once
// and the host's next hand confirms or corrects it.
class FollowerRace {
public:
    // Seconds the shown race trails the newest snapshot: three host frames, so a lost
    // snapshot or two leave something to interpolate between.
    static constexpr float INTERPOLATION_DELAY = 0.15f;

    // `panels`: the lobby as the race started, which names the racers.
    FollowerRace(lobby::RaceStart start, int ownPanel,
                 const std::array<lobby::Panel, lobby::PANELS>& panels = {});

    // Any race message from the host; the rest is ignored.
    void Take(const lobby::Message& message);

    const lobby::RaceStart& Start() const { return start_; }
    const std::array<lobby::Panel, lobby::PANELS>& Panels() const { return panels_; }
    // 0 when the client races on no panel.
    int OwnRacer() const { return ownRacer_; }
    // The hand as shown: the host's last hand of that racer, and for the own racer without
    // the cards played since that the host has not answered yet.
    std::vector<lobby::HandCard> ShownHand(int racer) const;
    // Plays a card of the own hand: it leaves the shown hand at once; the message goes to
    // the host. None when the card is not in the shown hand.
    std::optional<lobby::PlayCard> Play(uint16_t id);
    size_t PendingPlays() const { return pending_.size(); }

    // The orb of `racer` at `sceneTime` of the host's scene, interpolated between the two
    // snapshots around it (held at the newest one past it); none before the first snapshot.
    std::optional<lobby::OrbPose> PoseAt(int racer, float sceneTime) const;
    // The host's scene time of the newest snapshot, and the time to show now.
    float NewestSceneTime() const;
    uint32_t NewestSequence() const { return snapshots_.empty() ? 0 : snapshots_.back().sequence; }
    float ShownSceneTime() const { return NewestSceneTime() - INTERPOLATION_DELAY; }
    float RaceTime() const { return raceTime_; }
    bool Computer(int racer) const;
    bool Paused() const { return paused_; }
    const std::string& PausedBy() const { return pausedBy_; }
    // The cards played in the race so far, as the host announced them.
    const std::vector<lobby::CardPlayed>& Plays() const { return plays_; }

private:
    void TakeHand(const lobby::Hand& hand);
    void TakeSnapshot(const lobby::Snapshot& snapshot);

    // One second of snapshots at the host's rate, and then some.
    static constexpr size_t KEPT_SNAPSHOTS = 40;

    lobby::RaceStart start_;
    std::array<lobby::Panel, lobby::PANELS> panels_;
    int ownRacer_ = 0;
    std::array<lobby::Hand, lobby::MAX_RACER + 1> hands_{};
    // The own racer's plays sent and not yet answered by a hand, in the order sent.
    std::vector<uint16_t> pending_;
    std::deque<lobby::Snapshot> snapshots_;
    float raceTime_ = 0.0f;
    std::array<bool, lobby::MAX_RACER + 1> computer_{};
    bool paused_ = false;
    std::string pausedBy_;
    std::vector<lobby::CardPlayed> plays_;
};

}  // namespace orbrace
