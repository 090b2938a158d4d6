/*
 * Builds a client's picture of a race from the host's messages. Take sorts each message by its
 * type and stores it, and the const readers work out what to show from that state. Snapshots stay
 * in sequence order so that PoseAt can interpolate, while pending_ holds the own plays that
 * ShownHand hides until a hand answers them. Play only records the card and returns the message,
 * which the caller has to send.
 */
#include "online/FollowerRace.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

namespace orbrace {

using namespace lobby;

namespace {

bool Holds(const std::vector<HandCard>& cards, uint16_t id) {
    return std::any_of(cards.begin(), cards.end(),
                       [id](const HandCard& card) { return card.id == id; });
}

}  // namespace

FollowerRace::FollowerRace(RaceStart start, int ownPanel, const std::array<Panel, PANELS>& panels)
    : start_(std::move(start)), panels_(panels) {
    // Any other panel number leaves ownRacer_ at 0, and Play then refuses every card.
    if (ownPanel >= 0 && ownPanel < PANELS) {
        ownRacer_ = start_.racers[static_cast<size_t>(ownPanel)];
    }
}

void FollowerRace::Take(const Message& message) {
    if (const auto* hand = std::get_if<Hand>(&message)) {
        TakeHand(*hand);
    } else if (const auto* snapshot = std::get_if<Snapshot>(&message)) {
        TakeSnapshot(*snapshot);
    } else if (const auto* played = std::get_if<CardPlayed>(&message)) {
        plays_.push_back(*played);
    } else if (const auto* control = std::get_if<RacerControl>(&message)) {
        computer_[control->racer] = control->computer;
    } else if (const auto* paused = std::get_if<lobby::Paused>(&message)) {
        paused_ = paused->paused;
        pausedBy_ = paused->paused ? paused->name : std::string();
    }
}

void FollowerRace::TakeHand(const Hand& hand) {
    hands_[hand.racer] = hand;
    if (hand.racer != ownRacer_) {
        return;
    }
    // The host handles plays in the order they were sent: every play up to the one it names
    // is answered by this hand (gone from it: played; still in it: refused, shown again).
    const auto answered = std::find(pending_.begin(), pending_.end(), hand.lastPlay);
    // With 4, 7 and 9 pending, a hand naming 7 leaves only 9. A hand naming a play that is not
    // pending removes nothing.
    if (answered != pending_.end()) {
        pending_.erase(pending_.begin(), answered + 1);
    }
}

void FollowerRace::TakeSnapshot(const Snapshot& snapshot) {
    // A repeated or late snapshot is dropped whole, which keeps the queue in order and stops an
    // older message from overwriting the race time.
    if (!snapshots_.empty() && snapshot.sequence <= snapshots_.back().sequence) {
        return;
    }
    snapshots_.push_back(snapshot);
    raceTime_ = snapshot.raceTime;
    while (snapshots_.size() > KEPT_SNAPSHOTS) {
        snapshots_.pop_front();
    }
}

std::vector<HandCard> FollowerRace::ShownHand(int racer) const {
    if (racer < 1 || racer > MAX_RACER) {
        return {};
    }
    std::vector<HandCard> shown = hands_[static_cast<size_t>(racer)].cards;
    if (racer == ownRacer_) {
        std::erase_if(shown, [this](const HandCard& card) {
            return std::find(pending_.begin(), pending_.end(), card.id) != pending_.end();
        });
    }
    return shown;
}

std::optional<PlayCard> FollowerRace::Play(uint16_t id) {
    // The shown hand already lacks the pending cards, so a second press on the same card fails
    // here and no id is pending twice.
    if (ownRacer_ == 0 || !Holds(ShownHand(ownRacer_), id)) {
        return std::nullopt;
    }
    pending_.push_back(id);
    return PlayCard{id};
}

std::optional<OrbPose> FollowerRace::PoseAt(int racer, float sceneTime) const {
    const auto index = static_cast<size_t>(racer - 1);
    // Racer 0 would wrap index to a huge number; the test on racer comes first and returns before
    // it is used.
    if (racer < 1 || snapshots_.empty() || index >= snapshots_.back().orbs.size()) {
        return std::nullopt;
    }
    const auto after = std::find_if(snapshots_.begin(), snapshots_.end(), [&](const Snapshot& s) {
        return s.sceneTime >= sceneTime && index < s.orbs.size();
    });
    // Past the newest snapshot the orb holds its last pose; nothing is extrapolated.
    if (after == snapshots_.end()) {
        return snapshots_.back().orbs[index];
    }
    // Without an earlier snapshot that has this orb there is nothing to blend from, so the later
    // pose is used as it is.
    if (after == snapshots_.begin() || index >= std::prev(after)->orbs.size()) {
        return after->orbs[index];
    }
    const Snapshot& before = *std::prev(after);
    const float span = after->sceneTime - before.sceneTime;
    // The search leaves the earlier snapshot before the asked time and the later one at or after
    // it. Between 2.00 and 2.05, a time of 2.03 gives 0.03 / 0.05 = 0.6, so the pose is 60% of the
    // way to the later one.
    const float t = span > 0.0f ? (sceneTime - before.sceneTime) / span : 1.0f;
    const OrbPose& from = before.orbs[index];
    const OrbPose& to = after->orbs[index];
    return OrbPose{glm::mix(from.position, to.position, t),
                   glm::slerp(from.rotation, to.rotation, t)};
}

float FollowerRace::NewestSceneTime() const {
    return snapshots_.empty() ? 0.0f : snapshots_.back().sceneTime;
}

bool FollowerRace::Computer(int racer) const {
    return racer >= 1 && racer <= MAX_RACER && computer_[static_cast<size_t>(racer)];
}

}  // namespace orbrace
