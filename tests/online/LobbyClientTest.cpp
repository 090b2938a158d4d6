/*
 * Plays the host towards a LobbyClient: events are queued in the transport's log, one Service call
 * takes them in, and the tests then read the client's phase, lobby state and outgoing messages.
 * The client goes from greeting to joined to racing and back, or ends as refused or closed. What
 * it may send depends on that phase and on who leads. Each log is declared before its client
 * because the client's transport refers to it.
 */
#include "online/LobbyClient.h"

#include <gtest/gtest.h>

#include "FakeTransport.h"

namespace orbrace {
namespace {

using namespace lobby;
using test::FakeTransport;
using Kind = NetTransport::Event::Kind;
using Phase = LobbyClient::Phase;

constexpr NetTransport::PeerId HOST = 1;

NetTransport::Event FromHost(const Message& message) {
    return {Kind::Received, HOST, 0, MessageCodec::Encode(message)};
}

// The reason travels as a plain number in the event, so it is cast here as the server side does
// when it disconnects.
NetTransport::Event Closed(Farewell reason) {
    return {Kind::Disconnected, HOST, static_cast<uint32_t>(reason), {}};
}

const NetTransport::Event CONNECTED{Kind::Connected, HOST, 0, {}};

// Each row gets a fresh client and all its events in a single Service call. The same close without
// a reason reads "does not answer" before a connection and "is gone" after the welcome. A refusal
// is final: the close that follows it must not replace its phase or its text. A welcome that
// cannot be decoded changes nothing, so the client goes on waiting in Greeting.
TEST(LobbyClient, GreetsOnceConnectedAndTellsHowTheLobbyEnded) {
    const struct {
        const char* what;
        std::vector<NetTransport::Event> events;
        Phase phase;
        const char* ending;
    } cases[] = {
        {"welcomed", {CONNECTED, FromHost(Welcome{2})}, Phase::Joined, ""},
        {"no answer", {Closed(Farewell::None)}, Phase::Closed, "the host does not answer"},
        {"refused for the version",
         {CONNECTED, FromHost(Refused{Refusal::Version, "0.3.0"}), Closed(Farewell::Refused)},
         Phase::Refused,
         "version mismatch: the server runs 0.3.0, this game is 0.1.0"},
        {"refused for the password",
         {CONNECTED, FromHost(Refused{Refusal::Password, "0.1.0"})},
         Phase::Refused,
         "wrong password"},
        {"refused as the lobby is full",
         {CONNECTED, FromHost(Refused{Refusal::Full, "0.1.0"})},
         Phase::Refused,
         "the lobby is full"},
        {"the host closed",
         {CONNECTED, FromHost(Welcome{0}), Closed(Farewell::HostClosed)},
         Phase::Closed,
         "the host closed the lobby"},
        {"the host vanished",
         {CONNECTED, FromHost(Welcome{0}), Closed(Farewell::None)},
         Phase::Closed,
         "the host is gone"},
        {"a malformed welcome",
         {CONNECTED,
          {Kind::Received, HOST, 0, {'O', 'R', MessageCodec::PROTOCOL_VERSION, 2, 1, 0, 9}}},
         Phase::Greeting,
         ""},
    };
    for (const auto& c : cases) {
        FakeTransport::Log net;
        net.incoming.assign(c.events.begin(), c.events.end());
        LobbyClient client(std::make_unique<FakeTransport>(net), Hello{"0.1.0", "Ann", "pw"});
        client.Service(0);
        EXPECT_EQ(client.CurrentPhase(), c.phase) << c.what;
        EXPECT_EQ(client.Ending(), c.ending) << c.what;
        // The "no answer" row never connects, so it has no greeting to look for. The assert guards
        // front(), which must not be called on an empty list.
        if (c.events.front().kind == Kind::Connected) {
            ASSERT_FALSE(net.sent[HOST].empty()) << c.what;
            EXPECT_EQ(net.sent[HOST].front(), (Message{Hello{"0.1.0", "Ann", "pw"}})) << c.what;
        }
    }
}

TEST(LobbyClient, FollowsTheLobbyAndLeavesWhenAsked) {
    FakeTransport::Log net;
    LobbyState lobby;
    lobby.panels[0] = {PanelKind::Player, "Ann", true};
    lobby.panels[1] = {PanelKind::ComputerNormal, "", true};
    net.incoming = {CONNECTED, FromHost(Welcome{0}), FromHost(lobby)};
    LobbyClient client(std::make_unique<FakeTransport>(net), Hello{"0.1.0", "Ann", ""});
    client.Service(0);
    EXPECT_EQ(client.State(), lobby);
    client.SetReady(true);
    EXPECT_EQ(net.sent[HOST].back(), (Message{Ready{true}}));
    client.Leave();
    EXPECT_EQ(net.disconnected[HOST], static_cast<uint32_t>(Farewell::Left));
    // Leaving closes the client at once. It does not wait for a disconnect event, and none is
    // queued here.
    EXPECT_EQ(client.CurrentPhase(), Phase::Closed);
}

TEST(LobbyClient, TheLeaderStartsAndTheRaceEndsBackInTheLobby) {
    FakeTransport::Log net;
    LobbyState lobby;
    // Bob is on panel 0, which leads by default, so Ann's first request must not go out.
    lobby.panels[0] = {PanelKind::Player, "Bob", true};
    lobby.panels[1] = {PanelKind::Player, "Ann", true};
    net.incoming = {CONNECTED, FromHost(Welcome{1}), FromHost(lobby)};
    LobbyClient client(std::make_unique<FakeTransport>(net), Hello{"0.1.0", "Ann", ""});
    client.Service(0);
    client.RequestStart();
    EXPECT_NE(net.sent[HOST].back(), (Message{StartRace{}})) << "Ann does not lead";

    lobby.leader = 1;
    const RaceStart start{1, 42, "canyon", {2, 1, 3, 4}};
    // The new leader comes first, then an end that belongs to no race, then the start. Were that
    // end taken, LastRaceEnd would hold it.
    net.incoming = {FromHost(lobby), FromHost(RaceEnd{1, 3.0f}), FromHost(start)};
    client.Service(0);
    EXPECT_TRUE(client.Leads());
    EXPECT_EQ(client.CurrentPhase(), Phase::Racing) << "an end before a start is ignored";
    EXPECT_EQ(client.Race(), start);
    EXPECT_FALSE(client.LastRaceEnd());
    client.RequestStart();
    // No start request has gone out up to here, so checking the last message is enough to show
    // that this one was held back too.
    EXPECT_NE(net.sent[HOST].back(), (Message{StartRace{}})) << "not while racing";

    net.incoming = {FromHost(RaceEnd{2, 51.5f})};
    client.Service(0);
    EXPECT_EQ(client.CurrentPhase(), Phase::Joined);
    ASSERT_TRUE(client.LastRaceEnd());
    EXPECT_EQ(*client.LastRaceEnd(), (RaceEnd{2, 51.5f}));
    // The same call as before now goes through, because Ann both leads and is back in the lobby.
    client.RequestStart();
    EXPECT_EQ(net.sent[HOST].back(), (Message{StartRace{}}));
}

}  // namespace
}  // namespace orbrace
