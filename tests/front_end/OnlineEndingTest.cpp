// What the player reads when a lobby refuses them or ends: the reason the host gave, naming
// what did not match, or what became of the connection.
#include "front_end/OnlineEnding.h"

#include <gtest/gtest.h>

#include "../online/FakeTransport.h"
#include "online/LobbyClient.h"
#include "online/MessageCodec.h"

namespace orbrace {
namespace {

using namespace lobby;
using Kind = NetTransport::Event::Kind;

// Every event in the table carries this one peer, so the client sees a single host throughout.
constexpr NetTransport::PeerId HOST = 1;

// Encodes the message with the game's own codec, so the client has to decode bytes just as it
// would from a real connection.
NetTransport::Event FromHost(const Message& message) {
    return {Kind::Received, HOST, 0, MessageCodec::Encode(message)};
}

// The farewell travels as the number in the event's third field, with no bytes attached.
NetTransport::Event Closed(Farewell reason) {
    return {Kind::Disconnected, HOST, static_cast<uint32_t>(reason), {}};
}

TEST(OnlineEnding, NamesTheRefusalOrWhatBecameOfTheHost) {
    const NetTransport::Event connected{Kind::Connected, HOST, 0, {}};
    const std::string version = ORBRACE_VERSION;
    // The same Closed(Farewell::None) reads differently by what came before: "the host does not
    // answer" with no connection made, "the host is gone" after a Welcome. In the first case the
    // refusal's text must survive the close that follows it.
    const struct {
        std::vector<NetTransport::Event> events;
        std::string text;
    } cases[] = {
        {{connected, FromHost(Refused{Refusal::Version, "9.9.9"}), Closed(Farewell::Refused)},
         "version mismatch: the host runs 9.9.9, this game is " + version},
        {{connected, FromHost(Refused{Refusal::Password, version})}, "wrong password"},
        {{connected, FromHost(Refused{Refusal::Full, version})}, "the lobby is full"},
        {{connected, FromHost(Refused{Refusal::Name, version})}, "the name is not accepted"},
        {{Closed(Farewell::None)}, "the host does not answer"},
        {{connected, FromHost(Welcome{0}), Closed(Farewell::HostClosed)},
         "the host closed the lobby"},
        {{connected, FromHost(Welcome{0}), Closed(Farewell::None)}, "the host is gone"},
        {{connected, FromHost(Welcome{0}), Closed(Farewell::Misbehaved)},
         "the host ended the connection"},
    };
    for (const auto& c : cases) {
        test::FakeTransport::Log net;
        // The whole story is queued before the client exists, so the single Service call below has
        // to work through all of it, up to three events.
        net.incoming.assign(c.events.begin(), c.events.end());
        LobbyClient client(std::make_unique<test::FakeTransport>(net), Hello{version, "Ann", ""});
        client.Service(0);
        EXPECT_EQ(OnlineEnding::Text(client), c.text);
        EXPECT_EQ(OnlineEnding::CannotJoin("10.0.0.1:7777", client),
                  "Cannot join 10.0.0.1:7777: " + c.text);
    }
}

}  // namespace
}  // namespace orbrace
