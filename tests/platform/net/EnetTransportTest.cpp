/*
 * Opens real transports on this machine and checks joining, sending, closing with a reason, and
 * the errors for an unusable address or port. Pair holds a host and a client and pumps both,
 * sorting what they report into one queue per end, from which the tests take events by kind.
 * Opened turns a failed opening into a test failure and a null pointer.
 */
#include "platform/net/NetTransport.h"

#include <chrono>
#include <deque>

#include <gtest/gtest.h>

namespace orbrace {
namespace {

using Event = NetTransport::Event;
using Kind = Event::Kind;

// Both ends of a connection on this machine, each event kept until a test asks for its kind.
class Pair {
public:
    std::unique_ptr<NetTransport> host;
    std::unique_ptr<NetTransport> client;

    // The next event of `kind` at `side` (the host or the client), within five seconds.
    std::optional<Event> WaitFor(const std::unique_ptr<NetTransport>& side, Kind kind) {
        // The queue is chosen by comparing pointers, and the loop below polls both ends, so host
        // and client must both be set before the first wait.
        auto& pending = side == host ? atHost_ : atClient_;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            // Kept events are searched before polling, oldest first. Those of another kind stay
            // queued for a later call, so tests may ask for kinds in a different order than they
            // arrived.
            for (auto it = pending.begin(); it != pending.end(); ++it) {
                if (it->kind == kind) {
                    Event event = std::move(*it);
                    pending.erase(it);
                    return event;
                }
            }
            // Both ends are polled whichever one is waited for, since a connection advances only
            // while each side is serviced.
            while (auto event = host->Poll(2)) {
                atHost_.push_back(std::move(*event));
            }
            while (auto event = client->Poll(2)) {
                atClient_.push_back(std::move(*event));
            }
        }
        return std::nullopt;
    }

private:
    std::deque<Event> atHost_;
    std::deque<Event> atClient_;
};

// Taken by value so that the transport can be moved out. ADD_FAILURE does not stop the test, so
// callers still have to assert that the result is not null.
std::unique_ptr<NetTransport> Opened(NetTransport::Opened opened) {
    if (auto* error = std::get_if<std::string>(&opened)) {
        ADD_FAILURE() << *error;
        return nullptr;
    }
    return std::move(std::get<0>(opened));
}

TEST(EnetTransport, MessagesGoBothWaysAndTheReasonOfAClosingArrives) {
    Pair pair;
    pair.host = Opened(NetTransport::Listen(0, {}));
    ASSERT_TRUE(pair.host);
    ASSERT_NE(pair.host->Port(), 0) << "port 0 takes a free one and tells which";
    pair.client = Opened(NetTransport::Connect("127.0.0.1", pair.host->Port()));
    ASSERT_TRUE(pair.client);
    auto& host = pair.host;
    auto& client = pair.client;

    const auto joined = pair.WaitFor(host, Kind::Connected);
    ASSERT_TRUE(joined);
    // Tests for a prefix only, as the client's own port is not known beforehand.
    EXPECT_EQ(host->AddressOf(joined->peer).rfind("127.0.0.1:", 0), 0u);
    const auto reached = pair.WaitFor(client, Kind::Connected);
    ASSERT_TRUE(reached);

    const std::vector<uint8_t> hello{1, 2, 3};
    const struct {
        int channel;
        NetTransport::Delivery delivery;
    } sends[] = {{0, NetTransport::Delivery::Reliable}, {1, NetTransport::Delivery::Unreliable}};
    for (const auto& s : sends) {
        // Each end has its own peer value for the connection: the client sends to reached->peer,
        // the host to joined->peer. Waiting after each send ties the received event to its
        // channel.
        ASSERT_TRUE(client->Send(reached->peer, s.channel, hello, s.delivery));
        const auto got = pair.WaitFor(host, Kind::Received);
        ASSERT_TRUE(got) << "channel " << s.channel;
        EXPECT_EQ(got->data, hello);
        EXPECT_EQ(got->peer, joined->peer);
    }
    ASSERT_TRUE(host->Send(joined->peer, 0, hello, NetTransport::Delivery::Reliable));
    ASSERT_TRUE(pair.WaitFor(client, Kind::Received));

    // Valid channels run from 0 to CHANNELS - 1.
    EXPECT_FALSE(
        host->Send(joined->peer, NetTransport::CHANNELS, hello, NetTransport::Delivery::Reliable))
        << "a channel past the last";
    EXPECT_FALSE(host->Send(joined->peer + 100, 0, hello, NetTransport::Delivery::Reliable))
        << "an unknown peer";

    // Comes last because it ends the connection the sends above rely on.
    host->Disconnect(joined->peer, 42);
    const auto closed = pair.WaitFor(client, Kind::Disconnected);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->reason, 42u);
    EXPECT_FALSE(client->Send(reached->peer, 0, hello, NetTransport::Delivery::Reliable))
        << "a closed peer is gone";
}

TEST(EnetTransport, AddressesThatCannotBeReachedAreNamed) {
    const struct {
        const char* host;
        const char* error;
    } cases[] = {
        {"::1", "::1 is an IPv6 address; online races reach IPv4 hosts only"},
        {"[::1]", "[::1] is an IPv6 address; online races reach IPv4 hosts only"},
    };
    for (const auto& c : cases) {
        // No host is listening: the address is refused on opening, and the error repeats it as
        // typed, brackets included.
        auto opened = NetTransport::Connect(c.host, NetTransport::DEFAULT_PORT);
        ASSERT_TRUE(std::holds_alternative<std::string>(opened)) << c.host;
        EXPECT_EQ(std::get<std::string>(opened), c.error);
    }
}

TEST(EnetTransport, APortInUseIsAnErrorNamingIt) {
    auto first = Opened(NetTransport::Listen(0, {}));
    ASSERT_TRUE(first);
    // `first` must still be open here to keep the port taken. The result skips Opened, which would
    // count the expected error as a failure.
    auto second = NetTransport::Listen(first->Port(), {});
    ASSERT_TRUE(std::holds_alternative<std::string>(second));
    EXPECT_NE(std::get<std::string>(second).find(std::to_string(first->Port())), std::string::npos);
}

}  // namespace
}  // namespace orbrace
