/*
 * Keeps the lobby's panels, its connected peers and the switch between lobby and race, and leaves
 * running the race itself to the owner. Service passes transport events through rate limiting and
 * decoding to the handler for each message, then checks the peers for silence. What concerns the
 * race is queued: the owner collects the start, the inputs and the away changes through the Take
 * methods and reports the result with EndRace. A peer that is refused or dropped is only marked
 * and disconnected; its entry stays in the map until the transport reports the disconnect and
 * Leave erases it.
 */
#include "online/LobbyServer.h"

#include <algorithm>
#include <random>

#include "online/MessageCodec.h"
#include "platform/log/Log.h"

namespace orbrace {

using namespace lobby;

namespace {

constexpr int LOBBY_CHANNEL = 0;
constexpr int SNAPSHOT_CHANNEL = 1;

bool SameText(const std::string& a, const std::string& b) {
    // Compares every byte whatever the first difference, so the time taken tells nothing.
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    // A byte beyond the end of b is compared with 0, so the length flag set above is what tells
    // "ab" plus a zero byte from plain "ab".
    for (size_t i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned>(a[i] ^ (i < b.size() ? b[i] : 0));
    }
    return difference == 0;
}

}  // namespace

LobbyServer::LobbyServer(std::unique_ptr<NetTransport> transport, Options options)
    : transport_(std::move(transport)), options_(std::move(options)) {}

// Events come before the two sweeps, so a message that has already arrived counts as a sign of
// life before anyone is judged silent.
void LobbyServer::Service(int timeoutMs, uint64_t nowMs) {
    for (auto event = transport_->Poll(timeoutMs); event; event = transport_->Poll(0)) {
        Handle(std::move(*event), nowMs);
    }
    DropSilentGreeters(nowMs);
    NoticeSilentRacers(nowMs);
}

void LobbyServer::Close() {
    for (auto& [id, peer] : peers_) {
        transport_->Disconnect(id, static_cast<uint32_t>(Farewell::HostClosed));
    }
    transport_->Flush();
}

void LobbyServer::Handle(NetTransport::Event event, uint64_t nowMs) {
    using Kind = NetTransport::Event::Kind;
    switch (event.kind) {
        case Kind::Connected: {
            Peer& peer = peers_[event.peer];
            peer.address = transport_->AddressOf(event.peer);
            peer.connectedMs = nowMs;
            peer.refilledMs = nowMs;
            // A new peer starts with a full bucket, so its first messages are not held to the
            // sustained rate.
            peer.tokens = options_.burst;
            break;
        }
        case Kind::Disconnected:
            Leave(event.peer, nowMs);
            break;
        case Kind::Received:
            if (auto found = peers_.find(event.peer); found != peers_.end()) {
                Receive(event.peer, found->second, event.data, nowMs);
            }
            break;
    }
}

void LobbyServer::Receive(PeerId id, Peer& peer, const std::vector<uint8_t>& data, uint64_t nowMs) {
    // A dropped peer may still have messages on the way; leaving here keeps them from being
    // handled or causing a second drop and log line.
    if (peer.phase == PeerPhase::Dropped || !TakeToken(id, peer, nowMs)) {
        return;
    }
    // Set before decoding, so even a malformed message proves the connection alive, while one
    // rejected by the token bucket does not.
    peer.heardMs = nowMs;
    auto decoded = MessageCodec::Decode(data);
    if (!decoded) {
        // A client with another protocol may send a greeting that cannot be decoded. Reading just
        // its version lets it be refused with a reason instead of being counted as malformed.
        const auto version = MessageCodec::ProtocolVersionOf(data);
        if (peer.phase == PeerPhase::Greeting && version &&
            *version != MessageCodec::PROTOCOL_VERSION) {
            Refuse(id, peer, Refusal::Version,
                   fmt::format("protocol version {}, the server speaks {}", *version,
                               MessageCodec::PROTOCOL_VERSION));
            return;
        }
        Malformed(id, peer, decoded.ErrorMessage());
        return;
    }
    const Message& message = decoded.Value();
    if (peer.phase == PeerPhase::Greeting) {
        if (const auto* hello = std::get_if<Hello>(&message)) {
            Greet(id, peer, *hello, nowMs);
        } else {
            Malformed(id, peer, "a message before the greeting");
        }
        return;
    }
    if (const auto* ready = std::get_if<Ready>(&message)) {
        SetReady(peer, *ready);
    } else if (const auto* change = std::get_if<lobby::SetPanel>(&message)) {
        SetPanel(id, peer, *change);
    } else if (std::holds_alternative<StartRace>(message)) {
        Start(id, peer, nowMs);
    } else if (std::holds_alternative<Heartbeat>(message)) {
        // Being heard is all it says.
    } else if (std::holds_alternative<PlayCard>(message) ||
               std::holds_alternative<PauseRequest>(message)) {
        // One sent just before the race ended is late, not wrong.
        if (phase_ == Phase::Racing) {
            inputs_.push_back({peer.panel, message});
        }
    } else {
        Malformed(id, peer, "a message the server does not take from a client");
    }
}

// Refills by elapsed time, then spends one token per message. At the default 30 a second, 100 ms
// add 3 tokens, capped at the burst of 60. The excess count never goes down, so it totals the
// whole connection: by default the 60th message without a token drops the peer.
bool LobbyServer::TakeToken(PeerId id, Peer& peer, uint64_t nowMs) {
    const double elapsed = static_cast<double>(nowMs - peer.refilledMs) / 1000.0;
    peer.tokens = std::min(options_.burst, peer.tokens + elapsed * options_.messagesPerSecond);
    peer.refilledMs = nowMs;
    if (peer.tokens >= 1.0) {
        peer.tokens -= 1.0;
        return true;
    }
    if (++peer.excess >= options_.excessLimit) {
        Drop(id, peer, fmt::format("more than {} messages a second", options_.messagesPerSecond));
    }
    return false;
}

void LobbyServer::Malformed(PeerId id, Peer& peer, const std::string& reason) {
    // Counted over the whole connection too; well-formed messages in between do not reset it.
    if (++peer.malformed >= options_.malformedLimit) {
        Drop(id, peer, fmt::format("{} malformed messages, the last: {}", peer.malformed, reason));
    }
}

// The checks run from version to password to name, and the first failure decides the refusal. A
// returning player is matched before an open panel is looked for, so they get their own racer back
// rather than a new panel.
void LobbyServer::Greet(PeerId id, Peer& peer, const Hello& hello, uint64_t nowMs) {
    if (hello.version != options_.version) {
        Refuse(id, peer, Refusal::Version,
               fmt::format("version {}, the server runs {}", hello.version, options_.version));
        return;
    }
    if (!SameText(hello.password, options_.password)) {
        Refuse(id, peer, Refusal::Password, "wrong password");
        return;
    }
    if (hello.name.empty()) {
        Refuse(id, peer, Refusal::Name, "no name");
        return;
    }
    if (const int held = HeldPanel(hello.name, nowMs); held >= 0) {
        peer.name = hello.name;
        Rejoin(id, peer, held);
        return;
    }
    if (TakeOverFromSilent(id, peer, hello.name)) {
        return;
    }
    const int panel = OpenPanel();
    if (panel < 0) {
        Refuse(id, peer, Refusal::Full, "the lobby is full");
        return;
    }
    peer.phase = PeerPhase::Joined;
    peer.panel = panel;
    peer.name = hello.name;
    state_.panels[static_cast<size_t>(panel)] = {PanelKind::Player, hello.name, false};
    // The newcomer may take over the lead: if panel 0 was vacated and panel 1 leads, the next
    // player lands on panel 0 and leads.
    ChooseLeader();
    Log::Info("{} joined from {} on panel {}", hello.name, peer.address, panel + 1);
    // The peer is already marked Joined, so the Broadcast below reaches it as well, after it has
    // learned its panel.
    Send(id, Welcome{static_cast<uint8_t>(panel)});
    Broadcast();
}

int LobbyServer::HeldPanel(const std::string& name, uint64_t nowMs) const {
    if (phase_ != Phase::Racing) {
        return -1;
    }
    for (size_t i = 0; i < PANELS; ++i) {
        // The deadline itself still counts: a player who left at 10000 with 60000 to return is
        // matched at 70000 but not at 70001. If two held panels share a name, the lower one is
        // returned.
        if (absent_[i] && absent_[i]->name == name && nowMs <= absent_[i]->untilMs) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool LobbyServer::TakeOverFromSilent(PeerId id, Peer& peer, const std::string& name) {
    if (phase_ != Phase::Racing) {
        return false;
    }
    for (auto& [oldId, old] : peers_) {
        if (oldId != id && old.inRace && old.silent && old.name == name) {
            const int panel = old.panel;
            // The old connection is stripped of its panel before it closes; otherwise its later
            // Leave would mark the panel absent again or clear it under the returned player.
            old.panel = -1;
            old.inRace = false;
            old.phase = PeerPhase::Dropped;
            transport_->Disconnect(oldId, static_cast<uint32_t>(Farewell::Left));
            peer.name = name;
            Rejoin(id, peer, panel);
            return true;
        }
    }
    return false;
}

// The order of sending matters: the client accepts a RaceStart only once the Welcome has made it
// Joined, and builds its follower from the LobbyState it holds by then.
void LobbyServer::Rejoin(PeerId id, Peer& peer, int panel) {
    absent_[static_cast<size_t>(panel)].reset();
    peer.phase = PeerPhase::Joined;
    peer.panel = panel;
    peer.inRace = true;
    peer.silent = false;
    Log::Info("{} is back from {} on panel {}", peer.name, peer.address, panel + 1);
    Send(id, Welcome{static_cast<uint8_t>(panel)});
    Send(id, state_);
    Send(id, current_);
    awayChanges_.push_back({panel, false});
}

void LobbyServer::NoticeSilentRacers(uint64_t nowMs) {
    if (phase_ != Phase::Racing) {
        return;
    }
    for (auto& [id, peer] : peers_) {
        if (peer.phase != PeerPhase::Joined || !peer.inRace) {
            continue;
        }
        // Silence begins strictly after the limit: heard at 1000 with the default 750, a peer is
        // still present at 1750 and silent at 1751. Only a change is queued, so the owner gets one
        // entry when a player goes quiet and one when they are heard again.
        const bool silent = nowMs - peer.heardMs > options_.silentRacerMs;
        if (silent != peer.silent) {
            peer.silent = silent;
            awayChanges_.push_back({peer.panel, silent});
        }
    }
}

// The client is sent only the reason code and the host's version; the detailed text goes to the
// log. The peer never got a panel, so its later Leave frees none.
void LobbyServer::Refuse(PeerId id, Peer& peer, Refusal reason, const std::string& why) {
    Log::Info("Refused {}: {}", peer.address, why);
    Send(id, Refused{reason, options_.version});
    peer.phase = PeerPhase::Dropped;
    transport_->Disconnect(id, static_cast<uint32_t>(Farewell::Refused));
}

void LobbyServer::SetReady(Peer& peer, const Ready& ready) {
    if (phase_ != Phase::Lobby) {
        return;
    }
    Panel& panel = state_.panels[static_cast<size_t>(peer.panel)];
    // Repeating the same mark causes no broadcast.
    if (panel.ready != ready.ready) {
        panel.ready = ready.ready;
        Broadcast();
    }
}

void LobbyServer::SetPanel(PeerId id, Peer& peer, const lobby::SetPanel& change) {
    Panel& panel = state_.panels[change.panel];
    // Players' panels are protected in both directions: the leader can neither replace a player
    // nor declare a panel to be one. A breach counts towards the malformed limit.
    if (peer.panel != state_.leader || panel.kind == PanelKind::Player ||
        change.kind == PanelKind::Player || phase_ != Phase::Lobby) {
        Malformed(id, peer, "a panel change the sender may not make");
        return;
    }
    if (panel.kind != change.kind) {
        // A computer player is ready as soon as it is set, while an open panel is not; neither
        // holds up the start, which looks at players alone.
        panel = {change.kind, "", change.kind != PanelKind::Open};
        Broadcast();
    }
}

void LobbyServer::Start(PeerId id, Peer& peer, uint64_t nowMs) {
    if (peer.panel != state_.leader) {
        Malformed(id, peer, "a start from a player who does not lead");
        return;
    }
    if (phase_ != Phase::Lobby) {
        return;
    }
    // A leader may press start just as someone takes back their ready mark: refused, not
    // held against them.
    if (const std::string missing = NotReadyToStart(); !missing.empty()) {
        Log::Info("{} cannot start the race yet: {}", peer.name, missing);
        return;
    }
    phase_ = Phase::Racing;
    // Two copies with different lives: started_ is handed to the owner once, current_ stays to be
    // sent to players who rejoin.
    started_ = NextRace();
    current_ = *started_;
    for (auto& [to, joined] : peers_) {
        // Clients send heartbeats only while racing, so a player who sat quietly in the lobby
        // would count as silent at once if the clock did not restart here.
        joined.heardMs = nowMs;
        joined.silent = false;
        joined.inRace = joined.phase == PeerPhase::Joined && joined.panel >= 0;
    }
    Log::Info("{} started race {} on {}", peer.name, races_, started_->track);
    for (const auto& [to, joined] : peers_) {
        if (joined.phase == PeerPhase::Joined) {
            Send(to, *started_);
        }
    }
}

std::string LobbyServer::NotReadyToStart() const {
    for (const Panel& panel : state_.panels) {
        if (panel.kind == PanelKind::Player && !panel.ready) {
            return panel.name + " is not ready";
        }
    }
    return {};
}

RaceStart LobbyServer::NextRace() {
    RaceStart start;
    // Uses races_ before it is incremented below: with firstSeed 100 the first race has seed 100
    // and number 1, the second seed 101 and number 2.
    start.seed = options_.firstSeed != 0
                     ? options_.firstSeed + races_
                     : (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    start.number = static_cast<uint32_t>(++races_);
    start.track = options_.track;
    uint8_t racer = 0;
    // Two passes number the players first, then the rest. With players on panels 1 and 3, the
    // first pass gives them racers 1 and 2, the second gives panels 0 and 2 racers 3 and 4, so
    // racers is {3, 1, 4, 2}.
    for (const bool players : {true, false}) {
        for (size_t i = 0; i < PANELS; ++i) {
            if ((state_.panels[i].kind == PanelKind::Player) == players) {
                start.racers[i] = ++racer;
            }
        }
    }
    return start;
}

std::optional<RaceStart> LobbyServer::TakeRaceStart() {
    return std::exchange(started_, std::nullopt);
}

// Clears whatever the owner has not collected, so no start, input or away change leaks into the
// next race. Panels of absent players are freed before the Broadcast, so everyone sees them open.
// A call outside a race does nothing.
void LobbyServer::EndRace(const RaceEnd& end) {
    if (phase_ != Phase::Racing) {
        return;
    }
    phase_ = Phase::Lobby;
    started_.reset();
    inputs_.clear();
    for (auto& [id, peer] : peers_) {
        peer.inRace = false;
    }
    awayChanges_.clear();
    FreeAbsentPanels();
    for (Panel& panel : state_.panels) {
        if (panel.kind == PanelKind::Player) {
            panel.ready = false;
        }
    }
    for (const auto& [id, peer] : peers_) {
        if (peer.phase == PeerPhase::Joined) {
            Send(id, end);
        }
    }
    Broadcast();
}

void LobbyServer::FreeAbsentPanels() {
    for (size_t i = 0; i < PANELS; ++i) {
        if (absent_[i]) {
            absent_[i].reset();
            state_.panels[i] = {};
        }
    }
    // A leader who left mid-race kept the lead while the panel was held, so it is chosen anew once
    // those panels are open.
    ChooseLeader();
}

// Outside a race the panel opens at once. During one it stays a Player panel, so no newcomer can
// take it, and it is held in absent_ until the player rejoins or the race ends.
void LobbyServer::Leave(PeerId id, uint64_t nowMs) {
    const auto found = peers_.find(id);
    if (found == peers_.end()) {
        return;
    }
    const Peer& peer = found->second;
    if (peer.panel >= 0 && peer.inRace && phase_ == Phase::Racing) {
        // The racer races on; the panel waits for its player, unless the host ended the
        // connection for misbehaving.
        Log::Info("{} left the race", peer.name);
        // Drop has already set the phase to Dropped, which gives a deadline of 0: the panel stays
        // occupied, but its player cannot reclaim it.
        const bool welcomeBack = peer.phase == PeerPhase::Joined;
        absent_[static_cast<size_t>(peer.panel)] =
            Absent{peer.name, welcomeBack ? nowMs + options_.rejoinMs : 0};
        // A silent peer was already reported as away; a second entry would repeat it.
        if (!peer.silent) {
            awayChanges_.push_back({peer.panel, true});
        }
    } else if (peer.panel >= 0) {
        Log::Info("{} left", peer.name);
        state_.panels[static_cast<size_t>(peer.panel)] = {};
        ChooseLeader();
    }
    // Ends the life of the peer reference above, and comes before the Broadcast so that nothing is
    // sent to the closed connection.
    peers_.erase(found);
    Broadcast();
}

// Leaves the entry in peers_, because callers still hold a reference to the peer or are iterating
// over the map.
void LobbyServer::Drop(PeerId id, Peer& peer, const std::string& why) {
    Log::Warning("Disconnected {}{}: {}", peer.address,
                 peer.name.empty() ? std::string() : " (" + peer.name + ")", why);
    peer.phase = PeerPhase::Dropped;
    transport_->Disconnect(id, static_cast<uint32_t>(Farewell::Misbehaved));
}

void LobbyServer::DropSilentGreeters(uint64_t nowMs) {
    for (auto& [id, peer] : peers_) {
        // Measured from the connection, not from the last message, so sending malformed data does
        // not extend the time to greet.
        if (peer.phase == PeerPhase::Greeting &&
            nowMs - peer.connectedMs > options_.greetingTimeoutMs) {
            Drop(id, peer, "no greeting");
        }
    }
}

int LobbyServer::OpenPanel() const {
    for (int i = 0; i < PANELS; ++i) {
        if (state_.panels[static_cast<size_t>(i)].kind == PanelKind::Open) {
            return i;
        }
    }
    return -1;
}

void LobbyServer::ChooseLeader() {
    for (int i = 0; i < PANELS; ++i) {
        if (state_.panels[static_cast<size_t>(i)].kind == PanelKind::Player) {
            state_.leader = static_cast<uint8_t>(i);
            return;
        }
    }
    // With no player present this is only a placeholder; panel 0 may be open or a computer's.
    state_.leader = 0;
}

void LobbyServer::Send(PeerId id, const Message& message) {
    transport_->Send(id, LOBBY_CHANNEL, MessageCodec::Encode(message),
                     NetTransport::Delivery::Reliable);
}

void LobbyServer::SendToAll(const Message& message, NetTransport::Delivery delivery) {
    // Encoded once, and the same bytes go to each joined peer.
    const std::vector<uint8_t> bytes = MessageCodec::Encode(message);
    const int channel =
        delivery == NetTransport::Delivery::Reliable ? LOBBY_CHANNEL : SNAPSHOT_CHANNEL;
    for (const auto& [id, peer] : peers_) {
        if (peer.phase == PeerPhase::Joined) {
            transport_->Send(id, channel, bytes, delivery);
        }
    }
}

// Sends the complete state rather than the change, so a client can simply replace what it has.
void LobbyServer::Broadcast() {
    for (const auto& [id, peer] : peers_) {
        if (peer.phase == PeerPhase::Joined) {
            Send(id, state_);
        }
    }
}

}  // namespace orbrace
