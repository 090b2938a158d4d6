/*
 * Lets lobby code run against a scripted network. A test fills the incoming queue, the client or
 * server under test drains it through Poll, and what it sends or closes lands in the same Log for
 * the test to read. The Log belongs to the test and is held by reference, so it must outlive the
 * transport, which the code under test owns.
 */
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "online/MessageCodec.h"
#include "platform/net/NetTransport.h"

namespace orbrace::test {

// A transport with no network: the test queues what peers send and reads what went out.
class FakeTransport final : public NetTransport {
public:
    struct Log {
        std::deque<Event> incoming;
        std::map<PeerId, std::vector<lobby::Message>> sent;
        std::map<PeerId, uint32_t> disconnected;
    };

    explicit FakeTransport(Log& log) : log_(log) {}

    std::optional<Event> Poll(int) override {
        if (log_.incoming.empty()) {
            return std::nullopt;
        }
        Event event = std::move(log_.incoming.front());
        log_.incoming.pop_front();
        return event;
    }
    bool Send(PeerId peer, int, std::span<const uint8_t> data, Delivery) override {
        auto decoded = MessageCodec::Decode(data);
        // Bytes that do not decode are left out of the record, though the sender is still told
        // true.
        if (decoded) {
            log_.sent[peer].push_back(decoded.Value());
        }
        return true;
    }
    void Disconnect(PeerId peer, uint32_t reason) override { log_.disconnected[peer] = reason; }
    void Flush() override {}
    std::string AddressOf(PeerId peer) const override {
        // Made from the peer id, so tests can predict the address in log lines.
        return "10.0.0." + std::to_string(peer) + ":5000";
    }
    uint16_t Port() const override { return DEFAULT_PORT; }

private:
    Log& log_;
};

}  // namespace orbrace::test
