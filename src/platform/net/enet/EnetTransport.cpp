/*
 * Runs an endpoint on one ENet host, for the listening and the connecting side alike. Outside, a
 * peer is a number; the map leads from it to the ENet peer, and the peer's data pointer holds the
 * number for the way back. Poll drives ENet, which takes in arrivals and sends what is queued, and
 * it updates the map as peers come and go. A successful enet_initialize is matched by one
 * enet_deinitialize: in the factory when no host was created, otherwise in the host's deleter.
 */
#include "platform/net/enet/EnetTransport.h"

#include <enet/enet.h>

#include <fmt/format.h>

namespace orbrace {

namespace {

// No message of the game comes near this; a peer cannot make the host gather more.
constexpr size_t MAX_PACKET_BYTES = 8 * 1024;
// Limits the received data a peer may have waiting to be delivered; 64 KiB is room for eight
// messages of the largest size.
constexpr size_t MAX_WAITING_BYTES = 64 * 1024;
// A peer that acknowledges nothing (ENet pings every half second) is gone after one to three
// seconds, so that a crashed player's panel is freed soon; one lost ping does not do it.
constexpr uint32_t PEER_TIMEOUT_MIN_MS = 1000;
constexpr uint32_t PEER_TIMEOUT_MAX_MS = 3000;

std::string IpOf(const ENetAddress& address) {
    char text[64] = {};
    if (enet_address_get_host_ip(&address, text, sizeof text) != 0) {
        return "?";
    }
    return text;
}

bool Initialized() {
    // enet_initialize only counts on Unix; each transport pairs it with enet_deinitialize.
    return enet_initialize() == 0;
}

}  // namespace

// Tells the peers still there that the connection ends, with reason 0. No acknowledgement is
// awaited, as nothing services the host afterwards; a peer that misses the datagram notices by its
// timeout. ENet is shut down last, after the host's socket is closed.
void EnetTransport::HostDeleter::operator()(ENetHost* host) const {
    for (size_t i = 0; i < host->peerCount; ++i) {
        ENetPeer* peer = &host->peers[i];
        if (peer->state != ENET_PEER_STATE_DISCONNECTED) {
            enet_peer_disconnect_now(peer, 0);
        }
    }
    enet_host_flush(host);
    enet_host_destroy(host);
    enet_deinitialize();
}

EnetTransport::EnetTransport(ENetHost* host) : host_(host) {
    host_->maximumPacketSize = MAX_PACKET_BYTES;
    host_->maximumWaitingData = MAX_WAITING_BYTES;
}

EnetTransport::~EnetTransport() = default;

NetTransport::Opened EnetTransport::Listen(uint16_t port, const Limits& limits) {
    if (!Initialized()) {
        return std::string("the network library could not start");
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // The number of peer slots is fixed here, and ENet turns away connections beyond it. The two
    // zeros set no bandwidth limit.
    ENetHost* host =
        enet_host_create(&address, static_cast<size_t>(limits.maxConnections), CHANNELS, 0, 0);
    if (host == nullptr) {
        enet_deinitialize();
        return fmt::format("UDP port {} cannot be opened (in use, or needs privileges)", port);
    }
    return std::unique_ptr<NetTransport>(std::make_unique<EnetTransport>(host));
}

NetTransport::Opened EnetTransport::Connect(const std::string& hostName, uint16_t port) {
    if (!Initialized()) {
        return std::string("the network library could not start");
    }
    if (hostName.find(':') != std::string::npos) {
        enet_deinitialize();
        return fmt::format("{} is an IPv6 address; online races reach IPv4 hosts only", hostName);
    }
    ENetAddress address{};
    address.port = port;
    // A name goes through the system's resolver, which blocks the caller until it answers.
    if (enet_address_set_host(&address, hostName.c_str()) != 0) {
        enet_deinitialize();
        return fmt::format("host {} cannot be found", hostName);
    }
    ENetHost* host = enet_host_create(nullptr, 1, CHANNELS, 0, 0);
    if (host == nullptr) {
        enet_deinitialize();
        return std::string("no UDP socket could be opened");
    }
    // From here the transport owns the host, so the early return below needs no enet_deinitialize:
    // the deleter calls it.
    auto transport = std::make_unique<EnetTransport>(host);
    // This only queues the handshake; it completes while Poll services the host.
    ENetPeer* peer = enet_host_connect(host, &address, CHANNELS, 0);
    if (peer == nullptr) {
        return fmt::format("no connection to {}:{} could be started", hostName, port);
    }
    // Set before the handshake, so that an unanswered attempt also ends within these limits. The 0
    // keeps ENet's default for the first of its three timeout settings.
    enet_peer_timeout(peer, 0, PEER_TIMEOUT_MIN_MS, PEER_TIMEOUT_MAX_MS);
    transport->Adopt(peer);
    return std::unique_ptr<NetTransport>(std::move(transport));
}

// Links number and peer both ways. Numbers start at 1 because a stored 0 would be a null data
// pointer, which Poll reads as a peer not adopted yet. They are not handed back: the second peer
// gets 2 even if peer 1 has left.
NetTransport::PeerId EnetTransport::Adopt(ENetPeer* peer) {
    const PeerId id = nextPeer_++;
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    peers_[id] = peer;
    return id;
}

ENetPeer* EnetTransport::Find(PeerId peer) const {
    const auto found = peers_.find(peer);
    return found == peers_.end() ? nullptr : found->second;
}

std::optional<NetTransport::Event> EnetTransport::Poll(int timeoutMs) {
    ENetEvent raw{};
    // Fetches at most one event per call. A negative result, an ENet error, looks to the caller
    // like no event.
    const int got = enet_host_service(host_.get(), &raw, static_cast<uint32_t>(timeoutMs));
    if (got <= 0) {
        return std::nullopt;
    }
    Event event;
    switch (raw.type) {
        case ENET_EVENT_TYPE_CONNECT:
            event.kind = Event::Kind::Connected;
            // A client's own peer was adopted when it connected.
            event.peer = raw.peer->data != nullptr
                             ? static_cast<PeerId>(reinterpret_cast<uintptr_t>(raw.peer->data))
                             : Adopt(raw.peer);
            // A peer accepted by a listening host gets its limits only here; for a client's own
            // peer this repeats those set in Connect.
            enet_peer_timeout(raw.peer, 0, PEER_TIMEOUT_MIN_MS, PEER_TIMEOUT_MAX_MS);
            return event;
        case ENET_EVENT_TYPE_DISCONNECT:
            event.kind = Event::Kind::Disconnected;
            event.peer = static_cast<PeerId>(reinterpret_cast<uintptr_t>(raw.peer->data));
            event.reason = raw.data;
            peers_.erase(event.peer);
            // ENet reuses the peer slot, and a number left here would make the next peer in it
            // pass for one already adopted.
            raw.peer->data = nullptr;
            return event;
        case ENET_EVENT_TYPE_RECEIVE:
            event.kind = Event::Kind::Received;
            event.peer = static_cast<PeerId>(reinterpret_cast<uintptr_t>(raw.peer->data));
            // The bytes are copied because the packet is ours to destroy once ENet has handed it
            // over.
            event.data.assign(raw.packet->data, raw.packet->data + raw.packet->dataLength);
            enet_packet_destroy(raw.packet);
            return event;
        default:
            return std::nullopt;
    }
}

bool EnetTransport::Send(PeerId peer, int channel, std::span<const uint8_t> data,
                         Delivery delivery) {
    ENetPeer* target = Find(peer);
    if (target == nullptr || channel < 0 || channel >= CHANNELS) {
        return false;
    }
    const uint32_t flags = delivery == Delivery::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), flags);
    if (packet == nullptr) {
        return false;
    }
    if (enet_peer_send(target, static_cast<uint8_t>(channel), packet) != 0) {
        // ENet takes over the packet only when the send succeeds; a refused one must be freed
        // here.
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void EnetTransport::Disconnect(PeerId peer, uint32_t reason) {
    if (ENetPeer* target = Find(peer)) {
        // The map entry stays until Poll sees the disconnect event, so Poll has to keep running
        // for the queue to drain.
        enet_peer_disconnect_later(target, reason);
    }
}

void EnetTransport::Flush() {
    enet_host_flush(host_.get());
}

std::string EnetTransport::AddressOf(PeerId peer) const {
    const ENetPeer* target = Find(peer);
    if (target == nullptr) {
        return {};
    }
    return fmt::format("{}:{}", IpOf(target->address), target->address.port);
}

uint16_t EnetTransport::Port() const {
    return host_->address.port;
}

NetTransport::Traffic EnetTransport::Totals() const {
    return {host_->totalSentData, host_->totalReceivedData};
}

}  // namespace orbrace
