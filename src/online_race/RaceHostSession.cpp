/*
 * Runs the host's network duties around a local race, driven by AfterFrame once per frame.
 * Players' messages become card plays and pauses on the GameManager; what results goes out through
 * the LobbyServer as hands, plays, pauses and snapshots. The Racer entries tie it together: HandOf
 * numbers each card there, PlayCard looks a card up by that number, and SendChangedHands compares
 * against the hand last sent. Panels identify players and racers identify orbs, with RacerOf
 * translating between them. SetAway hands a racer over to automatic play, and End reports a result
 * once the race state is End.
 */
#include "online_race/RaceHostSession.h"

#include <algorithm>

#include "cards/Card.h"
#include "cards/CardZone.h"
#include "input/RemoteInputHandler.h"
#include "online/LobbyServer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "race/GameManager.h"
#include "race/Goal.h"
#include "race/GoalWatcher.h"
#include "track/Orb.h"

namespace orbrace {

using namespace lobby;
using Delivery = NetTransport::Delivery;

namespace {

// Straight to the card: a remote racer's hand answers no device, so not its button either.
void Press(Card& card) {
    card.TryToUse();
}

// A negative number turns into a huge index in the cast, so the one bounds check covers both ends.
Orb* OrbOf(const GameManager& race, int racer) {
    const auto index = static_cast<size_t>(racer);
    return index < race.orbArray.size() ? race.orbArray[index].Get() : nullptr;
}

}  // namespace

RaceHostSession::RaceHostSession(LobbyServer& lobby, RaceStart start, int hostPanel)
    : lobby_(lobby), start_(std::move(start)), hostPanel_(hostPanel) {
    // Names are copied now so that messages keep them even if the lobby's panels change during the
    // race. With hostPanel_ at -1 no panel matches it, so every player panel counts as remote.
    for (size_t i = 0; i < PANELS; ++i) {
        names_[i] = lobby_.State().panels[i].name;
        remote_[i] =
            lobby_.State().panels[i].kind == PanelKind::Player && static_cast<int>(i) != hostPanel_;
    }
}

RaceHostSession::~RaceHostSession() {
    // The callback set in HearComputerCards captures this session, so it must not outlive it on
    // the race.
    if (heard_) {
        heard_->onComputerCard = nullptr;
    }
}

void RaceHostSession::AfterFrame(GameManager& race) {
    TakeRemoteRacersOffTheDevices(race);
    WatchTheGoal(race);
    HearComputerCards(race);
    // Inputs are applied before hands are compared, so a card played in this frame is already gone
    // from the hand sent in the same frame.
    for (const LobbyServer::PanelInput& input : lobby_.TakeInputs()) {
        Apply(race, input.panel, input.message);
    }
    PlayForAbsentPlayers(race);
    SendChangedHands(race);
    SendSnapshot(race);
}

// The race gives a remote racer a pointer player's handler when it starts, which would let the
// host's own mouse play their cards; from then on their orb answers no device.
void RaceHostSession::TakeRemoteRacersOffTheDevices(GameManager& race) {
    if (race.state != GameState::Ocurring) {
        return;
    }
    for (size_t panel = 0; panel < PANELS; ++panel) {
        Orb* orb = remote_[panel] ? OrbOf(race, RacerOf(static_cast<int>(panel))) : nullptr;
        if (orb != nullptr && !orb->IsCPU()) {
            orb->inputHandler = std::make_unique<RemoteInputHandler>();
            // Clearing the flag makes the swap happen once per panel. An orb that is a CPU at this
            // moment keeps its flag and is looked at again next frame.
            remote_[panel] = false;
        }
    }
}

void RaceHostSession::WatchTheGoal(GameManager& race) {
    if (watcher_) {
        return;
    }
    // Tried again each frame until the scene has a goal; after that the watcher stays and End
    // reads the winner from it.
    if (Goal* goal = race.GetGameObject().GetScene().FindObjectOfType<Goal>(true)) {
        watcher_ = Ref<GoalWatcher>(&goal->GetGameObject().AddComponent<GoalWatcher>());
        watcher_->race = Ref<GameManager>(&race);
    }
}

// A computer's card has no id in any hand: it goes out as card 0.
void RaceHostSession::HearComputerCards(GameManager& race) {
    if (heard_) {
        return;
    }
    heard_ = Ref<GameManager>(&race);
    race.onComputerCard = [this](int racer, CardType type) {
        // The range check also keeps the cast to uint8_t below from cutting the number short.
        if (racer >= 1 && racer <= MAX_RACER) {
            lobby_.SendToAll(CardPlayed{static_cast<uint8_t>(racer), 0, type}, Delivery::Reliable);
        }
    };
}

void RaceHostSession::Apply(GameManager& race, int panel, const Message& input) {
    if (const auto* play = std::get_if<lobby::PlayCard>(&input)) {
        const int racer = RacerOf(panel);
        // While a racer is away its cards belong to PlayForAbsentPlayers, so plays sent for it are
        // dropped.
        if (racer > 0 && !racers_[static_cast<size_t>(racer)].away) {
            PlayCard(race, racer, play->id);
        }
    } else if (const auto* pause = std::get_if<PauseRequest>(&input)) {
        Pause(race, panel, pause->pause);
    }
}

void RaceHostSession::PlayCard(GameManager& race, int racer, uint16_t id) {
    Racer& entry = racers_[static_cast<size_t>(racer)];
    // Recorded before the checks, so a refused play is noted as well and the next hand built for
    // this racer carries its number.
    entry.lastPlay = id;
    const auto found = std::find_if(entry.ids.begin(), entry.ids.end(),
                                    [id](const auto& card) { return card.second == id; });
    if (found == entry.ids.end() || !found->first || !found->first->Valid() ||
        race.state != GameState::Ocurring) {
        return;
    }
    Card& card = *found->first;
    Press(card);
    // A card that is still valid after the press was not used up, so nothing is announced and it
    // keeps its number for another try.
    if (!card.Valid()) {
        lobby_.SendToAll(CardPlayed{static_cast<uint8_t>(racer), id, card.type},
                         Delivery::Reliable);
    }
}

void RaceHostSession::Pause(GameManager& race, int panel, bool pause) {
    if (race.state != GameState::Ocurring || pause == race.Paused()) {
        return;
    }
    // Only the pauser or the host's player may resume. If panel 2 paused, a request from panel 3
    // is ignored, but once panel 2 has gone pausedBy_ is ANYONE and panel 3 may resume.
    if (!pause && panel != pausedBy_ && panel != hostPanel_ && pausedBy_ != ANYONE) {
        return;
    }
    race.TogglePause();
    // The race may not have followed the toggle; announcing then would leave the clients with a
    // wrong pause state.
    if (race.Paused() != pause) {
        return;
    }
    Announce(panel, pause);
}

void RaceHostSession::PausedHere(bool paused) {
    Announce(hostPanel_, paused);
}

void RaceHostSession::Announce(int panel, bool pause) {
    pausedBy_ = pause ? panel : -1;
    if (pause) {
        Log::Info("{} paused the race", NameOf(panel));
    } else {
        Log::Info("{} resumed the race", NameOf(panel));
    }
    lobby_.SendToAll(Paused{pause, pause ? NameOf(panel) : std::string()}, Delivery::Reliable);
}

void RaceHostSession::SetAway(int panel, bool away) {
    const int racer = RacerOf(panel);
    if (racer == 0 || racers_[static_cast<size_t>(racer)].away == away) {
        return;
    }
    racers_[static_cast<size_t>(racer)].away = away;
    if (away) {
        Log::Info("A computer player races for {} (racer {}) until they are back", NameOf(panel),
                  racer);
        if (pausedBy_ == panel) {
            // Nobody could resume a pause whose player has gone.
            pausedBy_ = ANYONE;
        }
    } else {
        Log::Info("{} races racer {} again", NameOf(panel), racer);
        // A player back from a lost connection knows nothing of the race: every hand and the
        // pause go out again.
        for (Racer& entry : racers_) {
            // Forgetting what was sent makes SendChangedHands compare each hand with a blank one.
            entry.sent = {};
        }
        // ANYONE passes this test too, and NameOf gives an empty name for it, so the pause is
        // still told without a pauser.
        if (pausedBy_ >= 0) {
            lobby_.SendToAll(Paused{true, NameOf(pausedBy_)}, Delivery::Reliable);
        }
    }
    lobby_.SendToAll(RacerControl{static_cast<uint8_t>(racer), away}, Delivery::Reliable);
}

// The computer stand-in plays as the headless bot does: the oldest card as soon as it can.
void RaceHostSession::PlayForAbsentPlayers(GameManager& race) {
    for (int racer = 1; racer <= MAX_RACER; ++racer) {
        const Orb* orb = OrbOf(race, racer);
        Racer& entry = racers_[static_cast<size_t>(racer)];
        if (!entry.away || orb == nullptr || !orb->cardZone) {
            continue;
        }
        if (const Hand hand = HandOf(*orb, entry); !hand.cards.empty()) {
            // Called every frame with the front card; PlayCard announces it only once it is used
            // up, so repeated tries send no extra plays.
            PlayCard(race, racer, hand.cards.front().id);
        }
    }
}

// Builds the message from the card zone and keeps the numbering up to date. Cards already known
// keep their number, so calling it twice in a frame gives the same ids.
Hand RaceHostSession::HandOf(const Orb& orb, Racer& racer) {
    Hand hand;
    hand.racer = static_cast<uint8_t>(orb.number);
    hand.lastPlay = racer.lastPlay;
    std::erase_if(racer.ids, [](const auto& card) { return !card.first || !card.first->Valid(); });
    for (const Ref<Card>& card : orb.cardZone->cardList) {
        if (!card || !card->Valid()) {
            continue;
        }
        auto known = std::find_if(racer.ids.begin(), racer.ids.end(),
                                  [&](const auto& entry) { return entry.first == card; });
        if (known == racer.ids.end()) {
            // Numbers count upward and are not refilled: with cards 1 and 2 in hand and 1 played,
            // the next card gets 3. A late message for card 1 therefore cannot hit the new card.
            racer.ids.emplace_back(card, racer.nextId++);
            known = std::prev(racer.ids.end());
        }
        // Cards beyond the message's limit still get a number but are left out of the list until
        // there is room.
        if (hand.cards.size() < MAX_HAND_CARDS) {
            hand.cards.push_back({known->second, card->type});
        }
    }
    return hand;
}

void RaceHostSession::SendChangedHands(GameManager& race) {
    for (int number = 1; number <= MAX_RACER; ++number) {
        const Orb* orb = OrbOf(race, number);
        if (orb == nullptr || !orb->cardZone) {
            continue;
        }
        Racer& racer = racers_[static_cast<size_t>(number)];
        Hand hand = HandOf(*orb, racer);
        if (hand != racer.sent) {
            racer.sent = hand;
            lobby_.SendToAll(hand, Delivery::Reliable);
        }
    }
}

void RaceHostSession::SendSnapshot(const GameManager& race) {
    Snapshot snapshot;
    snapshot.sequence = ++sequence_;
    snapshot.sceneTime = static_cast<float>(Time::time());
    snapshot.raceTime = race.CurrentTime();
    for (int number = 1; number <= MAX_RACER; ++number) {
        const Orb* orb = OrbOf(race, number);
        if (orb == nullptr) {
            // Orbs go out without a racer number, so their place in the list is what identifies
            // them: the first is racer 1. Skipping a gap would shift the later ones, so the list
            // ends there.
            break;
        }
        const Transform& transform = orb->GetGameObject().GetTransform();
        snapshot.orbs.push_back({transform.Position(), transform.Rotation()});
    }
    // A lost snapshot is not repeated, since the next frame sends a newer one with a higher
    // sequence number.
    lobby_.SendToAll(snapshot, Delivery::Unreliable);
}

std::optional<RaceEnd> RaceHostSession::End(const GameManager& race) const {
    if (race.state != GameState::End) {
        return std::nullopt;
    }
    const Orb* winner = watcher_ ? watcher_->winner.Get() : nullptr;
    // Winner 0 means that the race ended with no winner seen at the goal.
    return RaceEnd{static_cast<uint8_t>(winner != nullptr ? winner->number : 0),
                   race.CurrentTime()};
}

std::string RaceHostSession::NameOf(int panel) const {
    return panel >= 0 && panel < PANELS ? names_[static_cast<size_t>(panel)] : std::string();
}

// Gives 0 for a panel out of range, such as the -1 of a dedicated server, and callers take 0 as no
// racer.
int RaceHostSession::RacerOf(int panel) const {
    return panel >= 0 && panel < PANELS ? start_.racers[static_cast<size_t>(panel)] : 0;
}

}  // namespace orbrace
