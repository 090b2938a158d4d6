#pragma once

#include <memory>
#include <optional>
#include <string>

#include "online/FollowerRace.h"
#include "online/LobbyMessages.h"
#include "platform/net/NetTransport.h"

namespace orbrace {

// A player's side of an online lobby: greets the host once connected, then follows the lobby
// the host describes. Whatever the host sends is checked as the host checks its clients.
class LobbyClient {
public:
    // Joined: in the lobby; Racing: from the host's race start to its race end, after which
    // the client is back in the lobby (Joined).
    enum class Phase { Connecting, Greeting, Joined, Racing, Refused, Closed };

    LobbyClient(std::unique_ptr<NetTransport> transport, lobby::Hello hello);

    // Handles what arrived, waiting at most `timeoutMs` for it; while racing it also tells
    // the host a few times a second that the client is still there.
    void Service(int timeoutMs);
    // The same at `nowMs` of a steady clock (for runs on a clock of their own).
    void Service(int timeoutMs, uint64_t nowMs);
    static constexpr uint64_t HEARTBEAT_MS = 200;
    void SetReady(bool ready);
    // The leader's change of a panel no player holds; the host refuses it from anyone else.
    void SetPanel(int panel, lobby::PanelKind kind);
    // The leader asks the host to start the race; the host refuses while a player's panel is
    // not ready (see State()), and then nothing changes.
    void RequestStart();
    // In a race: plays a card of the own hand (shown played at once), and asks the host to
    // pause or resume the race for everyone.
    void PlayCard(uint16_t id);
    void RequestPause(bool pause);
    // Leaves the lobby; the host is told at once.
    void Leave();

    Phase CurrentPhase() const { return phase_; }
    int Panel() const { return panel_; }
    const lobby::LobbyState& State() const { return state_; }
    NetTransport::Traffic Traffic() const { return transport_->Totals(); }
    bool Leads() const { return panel_ >= 0 && state_.leader == panel_; }
    // The race under way, or the last one (Racing, and after it).
    const lobby::RaceStart& Race() const { return race_; }
    // How the last race ended; empty before the first one ends.
    const std::optional<lobby::RaceEnd>& LastRaceEnd() const { return lastEnd_; }
    // The race as the host shows it, from its start on (kept after its end until the next
    // one starts); null before the first race.
    const FollowerRace* Follower() const { return follower_ ? &*follower_ : nullptr; }
    // Why the lobby ended for this client, when it did: the refusal or the closing.
    const std::string& Ending() const { return ending_; }
    // The host's refusal, when it refused this client.
    const std::optional<lobby::Refused>& RefusedWith() const { return refused_; }

    // The player's text for a refusal, naming what did not match.
    static std::string RefusalText(const lobby::Refused& refused, const std::string& ownVersion);

private:
    void Receive(const std::vector<uint8_t>& data);
    void Closed(uint32_t reason);
    void Send(const lobby::Message& message);

    std::unique_ptr<NetTransport> transport_;
    lobby::Hello hello_;
    Phase phase_ = Phase::Connecting;
    NetTransport::PeerId host_ = 0;
    int panel_ = -1;
    lobby::LobbyState state_;
    lobby::RaceStart race_;
    std::optional<lobby::RaceEnd> lastEnd_;
    std::optional<FollowerRace> follower_;
    uint64_t lastHeartbeatMs_ = 0;
    std::string ending_;
    std::optional<lobby::Refused> refused_;
};

}  // namespace orbrace
