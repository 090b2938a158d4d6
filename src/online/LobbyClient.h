#pragma once

#include <memory>
#include <optional>
#include <string>

#include "online/LobbyMessages.h"
#include "platform/net/NetTransport.h"

namespace orbrace {

// A player's side of an online lobby: greets the host once connected, then follows the lobby
// the host describes. Whatever the host sends is checked as the host checks its clients.
class LobbyClient {
public:
    enum class Phase { Connecting, Greeting, Joined, Refused, Closed };

    LobbyClient(std::unique_ptr<NetTransport> transport, lobby::Hello hello);

    void Service(int timeoutMs);
    void SetReady(bool ready);
    // The leader's change of a panel no player holds; the host refuses it from anyone else.
    void SetPanel(int panel, lobby::PanelKind kind);
    // Leaves the lobby; the host is told at once.
    void Leave();

    Phase CurrentPhase() const { return phase_; }
    int Panel() const { return panel_; }
    const lobby::LobbyState& State() const { return state_; }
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
    std::string ending_;
    std::optional<lobby::Refused> refused_;
};

}  // namespace orbrace
