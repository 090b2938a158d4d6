#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "race_types/CardType.h"

namespace orbrace {

// The messages of an online race, between the host's race start and its race end. The host
// runs the race; clients send their own racer's inputs and show what the host sends.
namespace lobby {

// The most cards a hand message carries: a card is dealt every 5 s and a race is given up
// after 900 s, so a hand never gets near it.
constexpr size_t MAX_HAND_CARDS = 255;
// Orb coordinates stay far inside this; anything beyond is refused as nonsense.
constexpr float MAX_COORDINATE = 100000.0f;

struct HandCard {
    // The host numbers each racer's cards as they are dealt, from 1.
    uint16_t id = 0;
    CardType type = CardType::None;
    bool operator==(const HandCard&) const = default;
};

// Host to every client whenever a hand changes (a deal, a play, a refused play): the whole
// hand, oldest card first.
struct Hand {
    uint8_t racer = 0;
    std::vector<HandCard> cards;
    // The last card the racer's player asked to play that the host has handled (played or
    // refused) by the time of this hand; 0 for none. A client shows its own plays at once
    // and learns from this which of them the hand already answers.
    uint16_t lastPlay = 0;
    bool operator==(const Hand&) const = default;
};

// Client to host: play this card of the sender's own hand (a client names no racer, so it
// cannot play anyone else's).
struct PlayCard {
    uint16_t id = 0;
    bool operator==(const PlayCard&) const = default;
};

// Host to every client: a racer's card was played and its effect set off (card 0: a
// computer player's card, which is in no hand).
struct CardPlayed {
    uint8_t racer = 0;
    uint16_t id = 0;
    CardType type = CardType::None;
    bool operator==(const CardPlayed&) const = default;
};

struct OrbPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const OrbPose&) const = default;
};

// Host to every client, unreliable, once a host frame: every racer's orb, in racer order.
struct Snapshot {
    // Counts up from 1 each race: an older one arriving late is ignored.
    uint32_t sequence = 0;
    // Seconds of the host's race scene since it loaded, and the race clock.
    float sceneTime = 0.0f;
    float raceTime = 0.0f;
    std::vector<OrbPose> orbs;
    bool operator==(const Snapshot&) const = default;
};

// Host to every client: a racer's orb goes to a computer player (its player dropped) or back
// to its player.
struct RacerControl {
    uint8_t racer = 0;
    bool computer = false;
    bool operator==(const RacerControl&) const = default;
};

// Client to host: pause (true) or resume (false) the race.
struct PauseRequest {
    bool pause = false;
    bool operator==(const PauseRequest&) const = default;
};

// Client to host, a few times a second while racing: the client is still there (a player
// whose game dies is noticed within a second, before the connection times out), and the
// newest snapshot it has.
struct Heartbeat {
    uint32_t snapshot = 0;
    bool operator==(const Heartbeat&) const = default;
};

// Host to every client: the race paused by `name`, or resumed.
struct Paused {
    bool paused = false;
    std::string name;
    bool operator==(const Paused&) const = default;
};

}  // namespace lobby

}  // namespace orbrace
