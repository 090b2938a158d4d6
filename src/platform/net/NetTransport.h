#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace orbrace {

// One UDP endpoint of an online race: a host that listens for peers, or a client with its one
// peer, the host. Messages go on numbered channels, reliable (in order, resent until they
// arrive) or unreliable (the newest wins; a lost one is not resent).
class NetTransport {
public:
    using PeerId = uint32_t;
    static constexpr uint16_t DEFAULT_PORT = 7777;
    static constexpr int CHANNELS = 2;

    enum class Delivery { Reliable, Unreliable };

    struct Event {
        enum class Kind { Connected, Disconnected, Received };
        Kind kind = Kind::Received;
        PeerId peer = 0;
        // Disconnected: what the other side gave as its reason (0 when it timed out).
        uint32_t reason = 0;
        std::vector<uint8_t> data;
    };

    struct Limits {
        int maxConnections = 8;
    };

    virtual ~NetTransport() = default;

    // Waits at most `timeoutMs` for the next event (0: only what has already arrived).
    virtual std::optional<Event> Poll(int timeoutMs) = 0;
    // False when the peer is unknown or the message could not be queued.
    virtual bool Send(PeerId peer, int channel, std::span<const uint8_t> data,
                      Delivery delivery) = 0;
    // Ends the connection after what was queued for it has gone; the peer sees `reason`.
    virtual void Disconnect(PeerId peer, uint32_t reason) = 0;
    // Sends what is queued now instead of at the next poll.
    virtual void Flush() = 0;
    // "ADDRESS:PORT" of a peer, for the log; empty for an unknown peer.
    virtual std::string AddressOf(PeerId peer) const = 0;
    // The UDP port this endpoint is bound to (the one the system chose for port 0).
    virtual uint16_t Port() const = 0;

    // Bytes of every datagram sent and received so far, the transport's own headers,
    // acknowledgements and pings included (not the UDP and IP headers); zero where a
    // transport does not count them.
    struct Traffic {
        uint64_t sentBytes = 0;
        uint64_t receivedBytes = 0;
    };
    virtual Traffic Totals() const { return {}; }

    using Opened = std::variant<std::unique_ptr<NetTransport>, std::string>;
    // A host on `port` of every address, or an error naming the port and why.
    static Opened Listen(uint16_t port, const Limits& limits);
    // A client whose connection to HOST:PORT is under way: a Connected event follows, or a
    // Disconnected one when the host does not answer. An error names the host when it cannot
    // be resolved.
    static Opened Connect(const std::string& host, uint16_t port);
};

}  // namespace orbrace
