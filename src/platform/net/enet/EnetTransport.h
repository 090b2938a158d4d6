#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/net/NetTransport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace orbrace {

// The transport over ENet. Debian's ENet speaks IPv4 alone, so a host listens on every IPv4
// address and a client reaches IPv4 hosts.
class EnetTransport final : public NetTransport {
public:
    static Opened Listen(uint16_t port, const Limits& limits);
    static Opened Connect(const std::string& host, uint16_t port);

    explicit EnetTransport(ENetHost* host);
    ~EnetTransport() override;
    EnetTransport(const EnetTransport&) = delete;
    EnetTransport& operator=(const EnetTransport&) = delete;

    std::optional<Event> Poll(int timeoutMs) override;
    bool Send(PeerId peer, int channel, std::span<const uint8_t> data, Delivery delivery) override;
    void Disconnect(PeerId peer, uint32_t reason) override;
    void Flush() override;
    std::string AddressOf(PeerId peer) const override;
    uint16_t Port() const override;
    Traffic Totals() const override;

private:
    struct HostDeleter {
        void operator()(ENetHost* host) const;
    };

    PeerId Adopt(ENetPeer* peer);
    ENetPeer* Find(PeerId peer) const;

    std::unique_ptr<ENetHost, HostDeleter> host_;
    std::map<PeerId, ENetPeer*> peers_;
    PeerId nextPeer_ = 1;
};

}  // namespace orbrace
