// The online lobby host's cost per client message and the bytes it sends each client, with
// one to four players joined. Each iteration is one player's ready toggle arriving: decoded,
// checked against the rate limit, applied, and the new lobby sent to every player. The bytes
// are the game's payload; ENet adds its own header (about 10 bytes a datagram) and
// acknowledgements. BM_DecodeReady is the baseline: the decoding alone.
#include <deque>
#include <memory>

#include <benchmark/benchmark.h>

#include "online/LobbyServer.h"
#include "online/MessageCodec.h"
#include "platform/log/Log.h"

namespace orbrace {
namespace {

using Event = NetTransport::Event;

// Hands out queued events and counts what the host sends.
class CountingTransport final : public NetTransport {
public:
    std::deque<Event> incoming;
    size_t sentBytes = 0;

    std::optional<Event> Poll(int) override {
        if (incoming.empty()) {
            return std::nullopt;
        }
        Event event = std::move(incoming.front());
        incoming.pop_front();
        return event;
    }
    bool Send(PeerId, int, std::span<const uint8_t> data, Delivery) override {
        sentBytes += data.size();
        return true;
    }
    void Disconnect(PeerId, uint32_t) override {}
    void Flush() override {}
    std::string AddressOf(PeerId) const override { return "192.0.2.1:40000"; }
    uint16_t Port() const override { return DEFAULT_PORT; }
};

void BM_LobbyMessage(benchmark::State& state) {
    Log::SetLevel(Log::Level::Warning);
    const auto players = static_cast<NetTransport::PeerId>(state.range(0));
    auto owned = std::make_unique<CountingTransport>();
    CountingTransport& net = *owned;
    LobbyServer::Options options;
    // The rate limit is part of the cost, but must not stop the loop.
    options.messagesPerSecond = 1e12;
    options.burst = 1e12;
    LobbyServer server(std::move(owned), options);
    for (NetTransport::PeerId peer = 1; peer <= players; ++peer) {
        net.incoming.push_back({Event::Kind::Connected, peer, 0, {}});
        net.incoming.push_back({Event::Kind::Received, peer, 0,
                                MessageCodec::Encode(lobby::Hello{ORBRACE_VERSION, "Player", ""})});
    }
    server.Service(0, 0);
    const std::vector<uint8_t> ready[2] = {MessageCodec::Encode(lobby::Ready{false}),
                                           MessageCodec::Encode(lobby::Ready{true})};
    net.sentBytes = 0;
    uint64_t now = 0;
    std::vector<bool> isReady(players + 1, false);
    NetTransport::PeerId from = 0;
    for (auto _ : state) {
        from = from % players + 1;
        isReady[from] = !isReady[from];
        net.incoming.push_back({Event::Kind::Received, from, 0, ready[isReady[from] ? 1 : 0]});
        server.Service(0, ++now);
    }
    state.counters["bytes_per_client_per_message"] =
        static_cast<double>(net.sentBytes) /
        (static_cast<double>(state.iterations()) * static_cast<double>(players));
}
BENCHMARK(BM_LobbyMessage)->DenseRange(1, 4);

void BM_DecodeReady(benchmark::State& state) {
    const std::vector<uint8_t> ready = MessageCodec::Encode(lobby::Ready{true});
    for (auto _ : state) {
        benchmark::DoNotOptimize(MessageCodec::Decode(ready));
    }
}
BENCHMARK(BM_DecodeReady);

}  // namespace
}  // namespace orbrace

BENCHMARK_MAIN();
