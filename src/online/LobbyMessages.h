#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "online/RaceMessages.h"

namespace orbrace {

// The messages of an online lobby, as the codec writes and reads them. Texts are UTF-8 with no
// control characters, each within its field's limit.
namespace lobby {

constexpr int PANELS = 4;
constexpr size_t MAX_NAME_BYTES = 16;
constexpr size_t MAX_VERSION_BYTES = 16;
constexpr size_t MAX_PASSWORD_BYTES = 64;
constexpr size_t MAX_TRACK_BYTES = 32;
// Racer numbers run from 1; 0 is nobody.
constexpr uint8_t MAX_RACER = PANELS;

// Client to host: the first message of every connection.
struct Hello {
    std::string version;
    std::string name;
    std::string password;
    bool operator==(const Hello&) const = default;
};

// Host to client: joined, on this panel.
struct Welcome {
    uint8_t panel = 0;
    bool operator==(const Welcome&) const = default;
};

enum class Refusal : uint8_t { Version = 1, Password = 2, Full = 3, Name = 4 };

// Host to client, before the host closes the connection.
struct Refused {
    Refusal reason = Refusal::Full;
    std::string hostVersion;
    bool operator==(const Refused&) const = default;
};

// Client to host.
struct Ready {
    bool ready = false;
    bool operator==(const Ready&) const = default;
};

enum class PanelKind : uint8_t {
    Open = 0,
    Player = 1,
    ComputerEasy = 2,
    ComputerNormal = 3,
    ComputerHard = 4
};

// Client to host, from the lobby's leader (the player on the lowest panel) alone: a panel no player
// holds becomes open or a computer player.
struct SetPanel {
    uint8_t panel = 0;
    PanelKind kind = PanelKind::Open;
    bool operator==(const SetPanel&) const = default;
};

struct Panel {
    PanelKind kind = PanelKind::Open;
    std::string name;
    bool ready = false;
    bool operator==(const Panel&) const = default;
};

// Host to every client whenever the lobby changes.
struct LobbyState {
    std::array<Panel, PANELS> panels{};
    uint8_t leader = 0;
    bool operator==(const LobbyState&) const = default;
};

// Client to host, from the leader alone, once every player's panel is ready: the race starts.
struct StartRace {
    bool operator==(const StartRace&) const = default;
};

// Host to every client: the lobby has become a race. Every client loads the same race from it.
struct RaceStart {
    // Counts the lobby's races from 1.
    uint32_t number = 0;
    uint64_t seed = 0;
    std::string track;
    // The racer number of each panel's orb: players first in panel order, then the computer
    // players (an open panel races as an easy computer player, as in a local quick race).
    std::array<uint8_t, PANELS> racers{};
    bool operator==(const RaceStart&) const = default;
};

// Host to every client: the race is over and everyone is back in the lobby.
struct RaceEnd {
    // 0: nobody reached the goal (the race was given up).
    uint8_t winner = 0;
    float seconds = 0.0f;
    bool operator==(const RaceEnd&) const = default;
};

// New types go last: a message's type on the wire is its place here.
using Message = std::variant<Hello, Welcome, Refused, Ready, SetPanel, LobbyState, StartRace,
                             RaceStart, RaceEnd, Hand, PlayCard, CardPlayed, Snapshot, RacerControl,
                             PauseRequest, Paused, Heartbeat>;

// What a closed connection gives as its reason.
enum class Farewell : uint32_t { None = 0, Refused = 1, Misbehaved = 2, HostClosed = 3, Left = 4 };

}  // namespace lobby

}  // namespace orbrace
