#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "online/LobbyMessages.h"
#include "platform/net/NetTransport.h"

namespace orbrace {

// The host's side of an online lobby: players join with their name, the game's version and
// the lobby's password, each takes an open panel, marks ready and leaves. A client is trusted
// with nothing beyond its own panel: every message is decoded and checked, a peer that sends
// too many or too many malformed ones is disconnected with one log line, and the password is
// never logged.
class LobbyServer {
public:
    struct Options {
        std::string password;
        std::string version = ORBRACE_VERSION;
        // A token bucket per peer: the sustained rate and the burst it may save up.
        double messagesPerSecond = 30.0;
        double burst = 60.0;
        int malformedLimit = 8;
        int excessLimit = 60;
        uint64_t greetingTimeoutMs = 5000;
        // The track every race runs on (a name of Tracks).
        std::string track = "meadow";
        // Race n of the lobby (from 0) is seeded with `firstSeed + n`; 0: a fresh random seed
        // for every race.
        uint64_t firstSeed = 0;
        // A racing player not heard from for this long has a computer player race for them
        // until they are heard again.
        uint64_t silentRacerMs = 750;
        // A player whose connection ended mid-race gets their panel and racer back by joining
        // again with the same name within this time.
        uint64_t rejoinMs = 60000;
    };

    // The lobby gathers its players; a race runs from the leader's start to the race's end.
    enum class Phase { Lobby, Racing };

    LobbyServer(std::unique_ptr<NetTransport> transport, Options options);

    // Handles every event that has arrived, waiting at most `timeoutMs` for the first one;
    // `nowMs` is the time on a steady clock.
    void Service(int timeoutMs, uint64_t nowMs);
    // Tells everyone the host closes, and sends it.
    void Close();

    // The race the leader has just started, once: the owner runs it and calls EndRace when it
    // is over. Racer numbers follow the race's own order, players first, then the computers.
    std::optional<lobby::RaceStart> TakeRaceStart();
    // Tells everyone how the race ended and opens the lobby again; every player marks ready
    // anew before the next race.
    void EndRace(const lobby::RaceEnd& end);

    // A racer's input as its player sent it: a PlayCard or a PauseRequest, from the panel the
    // sender holds (a client can send no other panel's).
    struct PanelInput {
        int panel = 0;
        lobby::Message message;
    };
    // A racing panel's player has gone quiet or left (away) or is back.
    struct AwayChange {
        int panel = 0;
        bool away = false;
        bool operator==(const AwayChange&) const = default;
    };
    std::vector<AwayChange> TakeAwayChanges() { return std::exchange(awayChanges_, {}); }
    // The race inputs that arrived since the last call, in order.
    std::vector<PanelInput> TakeInputs() { return std::exchange(inputs_, {}); }
    // To every joined player: race events reliably, snapshots unreliably (on a channel of
    // their own, so that a lost one holds up no event).
    void SendToAll(const lobby::Message& message, NetTransport::Delivery delivery);

    Phase CurrentPhase() const { return phase_; }
    const lobby::LobbyState& State() const { return state_; }
    uint16_t Port() const { return transport_->Port(); }
    NetTransport::Traffic Traffic() const { return transport_->Totals(); }
    int Connections() const { return static_cast<int>(peers_.size()); }

private:
    enum class PeerPhase { Greeting, Joined, Dropped };
    struct Peer {
        PeerPhase phase = PeerPhase::Greeting;
        int panel = -1;
        std::string name;
        std::string address;
        uint64_t connectedMs = 0;
        double tokens = 0.0;
        uint64_t refilledMs = 0;
        int malformed = 0;
        int excess = 0;
        uint64_t heardMs = 0;
        bool silent = false;
        // Races in the race under way (joined before it started, or back in it).
        bool inRace = false;
    };
    // The panel of a player whose connection ended mid-race, held for their return.
    struct Absent {
        std::string name;
        uint64_t untilMs = 0;
    };
    using PeerId = NetTransport::PeerId;

    void Handle(NetTransport::Event event, uint64_t nowMs);
    void Receive(PeerId id, Peer& peer, const std::vector<uint8_t>& data, uint64_t nowMs);
    bool TakeToken(PeerId id, Peer& peer, uint64_t nowMs);
    void Malformed(PeerId id, Peer& peer, const std::string& reason);
    void Greet(PeerId id, Peer& peer, const lobby::Hello& hello, uint64_t nowMs);
    // The panel held for a returning player of that name, or -1.
    int HeldPanel(const std::string& name, uint64_t nowMs) const;
    void Rejoin(PeerId id, Peer& peer, int panel);
    // A returning player whose old connection has gone quiet but not yet timed out: the
    // new connection takes over the panel. Whether it did.
    bool TakeOverFromSilent(PeerId id, Peer& peer, const std::string& name);
    void NoticeSilentRacers(uint64_t nowMs);
    void FreeAbsentPanels();
    void Refuse(PeerId id, Peer& peer, lobby::Refusal reason, const std::string& why);
    void SetReady(Peer& peer, const lobby::Ready& ready);
    void SetPanel(PeerId id, Peer& peer, const lobby::SetPanel& change);
    void Start(PeerId id, Peer& peer, uint64_t nowMs);
    // Why the lobby cannot start yet; empty when it can.
    std::string NotReadyToStart() const;
    lobby::RaceStart NextRace();
    void Leave(PeerId id, uint64_t nowMs);
    void Drop(PeerId id, Peer& peer, const std::string& why);
    void DropSilentGreeters(uint64_t nowMs);
    int OpenPanel() const;
    void ChooseLeader();
    void Send(PeerId id, const lobby::Message& message);
    void Broadcast();

    std::unique_ptr<NetTransport> transport_;
    Options options_;
    std::map<PeerId, Peer> peers_;
    lobby::LobbyState state_;
    Phase phase_ = Phase::Lobby;
    uint64_t races_ = 0;
    std::optional<lobby::RaceStart> started_;
    // The race under way, for a returning player.
    lobby::RaceStart current_;
    std::array<std::optional<Absent>, lobby::PANELS> absent_{};
    std::vector<AwayChange> awayChanges_;
    std::vector<PanelInput> inputs_;
};

}  // namespace orbrace
