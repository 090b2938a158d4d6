/*
 * Drives one player's connection to the lobby host as a state machine that moves only while the
 * owner keeps calling Service, apart from Leave. Each call drains the transport: connecting
 * triggers the greeting, a Welcome makes the client Joined, and RaceStart and RaceEnd switch it
 * between Joined and Racing. The request methods check the phase first and do nothing outside it;
 * their effect on the lobby shows only once the host's next LobbyState arrives. Race messages go
 * to the follower, which is built from the panel and lobby state received before the start.
 */
#include "online/LobbyClient.h"

#include <fmt/format.h>

#include "online/MessageCodec.h"
#include "online/SteadyClock.h"
#include "platform/log/Log.h"

namespace orbrace {

using namespace lobby;

LobbyClient::LobbyClient(std::unique_ptr<NetTransport> transport, Hello hello)
    : transport_(std::move(transport)), hello_(std::move(hello)) {}

void LobbyClient::Service(int timeoutMs) {
    Service(timeoutMs, SteadyClock::NowMs());
}

void LobbyClient::Service(int timeoutMs, uint64_t nowMs) {
    using Kind = NetTransport::Event::Kind;
    // Only the first Poll may wait; the later ones pass 0, so a burst is emptied in one call
    // without adding further delay.
    for (auto event = transport_->Poll(timeoutMs); event; event = transport_->Poll(0)) {
        switch (event->kind) {
            case Kind::Connected:
                host_ = event->peer;
                phase_ = Phase::Greeting;
                // The greeting has to be the first message: the host counts anything else sent
                // before it as malformed.
                Send(hello_);
                break;
            case Kind::Disconnected:
                Closed(event->reason);
                break;
            case Kind::Received:
                Receive(event->data);
                break;
        }
    }
    if (phase_ == Phase::Racing && follower_) {
        // With the last heartbeat at 1000, 1150 sends nothing and 1200 sends. Two lost in a row
        // leave a gap of about 600 ms, still under the host's default silence limit of 750.
        if (nowMs - lastHeartbeatMs_ >= HEARTBEAT_MS) {
            lastHeartbeatMs_ = nowMs;
            transport_->Send(host_, 1, MessageCodec::Encode(Heartbeat{follower_->NewestSequence()}),
                             NetTransport::Delivery::Unreliable);
        }
    }
}

void LobbyClient::SetReady(bool ready) {
    if (phase_ == Phase::Joined) {
        Send(Ready{ready});
    }
}

void LobbyClient::SetPanel(int panel, PanelKind kind) {
    // The range is checked before the cast to uint8_t, which would otherwise turn panel 256 into
    // panel 0.
    if (phase_ == Phase::Joined && panel >= 0 && panel < PANELS) {
        Send(lobby::SetPanel{static_cast<uint8_t>(panel), kind});
    }
}

void LobbyClient::RequestStart() {
    // Leads() reflects the last LobbyState received, so the host checks the leader again; this
    // test spares a client that does not lead a malformed mark there.
    if (phase_ == Phase::Joined && Leads()) {
        Send(StartRace{});
    }
}

void LobbyClient::PlayCard(uint16_t id) {
    if (phase_ == Phase::Racing && follower_) {
        // The follower decides whether the card can be played; an empty result sends nothing.
        if (const auto play = follower_->Play(id)) {
            Send(*play);
        }
    }
}

void LobbyClient::RequestPause(bool pause) {
    if (phase_ == Phase::Racing) {
        Send(PauseRequest{pause});
    }
}

void LobbyClient::Leave() {
    if (phase_ == Phase::Greeting || phase_ == Phase::Joined || phase_ == Phase::Racing) {
        transport_->Disconnect(host_, static_cast<uint32_t>(Farewell::Left));
        // Pushes the farewell out now, because the owner may never call Service again after
        // leaving.
        transport_->Flush();
        phase_ = Phase::Closed;
        ending_ = "left the lobby";
    }
}

std::string LobbyClient::RefusalText(const Refused& refused, const std::string& ownVersion) {
    switch (refused.reason) {
        case Refusal::Version:
            return fmt::format("version mismatch: the server runs {}, this game is {}",
                               refused.hostVersion, ownVersion);
        case Refusal::Password:
            return "wrong password";
        case Refusal::Name:
            return "the name is not accepted";
        case Refusal::Full:
        default:
            return "the lobby is full";
    }
}

// Most branches also test the phase, so a message in the wrong phase falls through and reaches the
// follower during a race, or is ignored otherwise. A Refused or a LobbyState is taken in every
// phase.
void LobbyClient::Receive(const std::vector<uint8_t>& data) {
    auto decoded = MessageCodec::Decode(data);
    if (!decoded) {
        Log::Warning("A message from the host was dropped: {}", decoded.ErrorMessage());
        return;
    }
    const Message& message = decoded.Value();
    if (const auto* welcome = std::get_if<Welcome>(&message);
        welcome && phase_ == Phase::Greeting) {
        phase_ = Phase::Joined;
        panel_ = welcome->panel;
    } else if (const auto* refused = std::get_if<Refused>(&message)) {
        phase_ = Phase::Refused;
        refused_ = *refused;
        ending_ = RefusalText(*refused, hello_.version);
    } else if (const auto* state = std::get_if<LobbyState>(&message)) {
        state_ = *state;
    } else if (const auto* start = std::get_if<RaceStart>(&message);
               start && phase_ == Phase::Joined) {
        phase_ = Phase::Racing;
        race_ = *start;
        lastEnd_.reset();
        // Replaces the previous race's follower. It reads panel_ and state_, so the Welcome and
        // the LobbyState must arrive before the RaceStart, the order the host also keeps for a
        // returning player.
        follower_.emplace(*start, panel_, state_.panels);
    } else if (const auto* end = std::get_if<RaceEnd>(&message); end && phase_ == Phase::Racing) {
        phase_ = Phase::Joined;
        lastEnd_ = *end;
    } else if (phase_ == Phase::Racing && follower_) {
        follower_->Take(message);
    }
}

void LobbyClient::Closed(uint32_t reason) {
    if (phase_ == Phase::Refused) {
        // The refusal text was set when the Refused message came; the disconnect that follows must
        // not overwrite it.
        return;
    }
    // Read before phase_ changes: a connection that ends while still Connecting was never
    // established, so its reason code is not consulted.
    const bool answered = phase_ != Phase::Connecting;
    phase_ = Phase::Closed;
    if (!answered) {
        ending_ = "the host does not answer";
        return;
    }
    switch (static_cast<Farewell>(reason)) {
        case Farewell::HostClosed:
            ending_ = "the host closed the lobby";
            break;
        case Farewell::Misbehaved:
            ending_ = "the host ended the connection";
            break;
        default:
            ending_ = "the host is gone";
            break;
    }
}

void LobbyClient::Send(const Message& message) {
    transport_->Send(host_, 0, MessageCodec::Encode(message), NetTransport::Delivery::Reliable);
}

}  // namespace orbrace
