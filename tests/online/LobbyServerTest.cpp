/*
 * Exercises the lobby server without a network or a real clock. Arrive, Say and Join only queue
 * events. Run then hands them to the server in order, at the time the test names, and the tests
 * read the messages sent, the disconnects, the log and the server's own state. The cases go from
 * joining and refusals through leadership, abuse and the race start to players who fall silent and
 * return. The password, version and limits set in the fixture are the numbers the cases count
 * against.
 */
#include "online/LobbyServer.h"

#include <gtest/gtest.h>

#include "FakeTransport.h"
#include "platform/log/Log.h"

namespace orbrace {
namespace {

using namespace lobby;
using test::FakeTransport;
using Kind = NetTransport::Event::Kind;

class LobbyServerTest : public ::testing::Test {
protected:
    LobbyServerTest() {
        LobbyServer::Options options;
        options.password = "open sesame";
        options.version = "0.1.0";
        options.messagesPerSecond = 10.0;
        options.burst = 20.0;
        options.malformedLimit = 3;
        options.excessLimit = 5;
        // Members are set up before this body runs, so the log is already being captured when the
        // server is built.
        server_ = std::make_unique<LobbyServer>(std::make_unique<FakeTransport>(net_), options);
    }

    // The reason is 0 for each event. The fake transport does not make disconnect events itself,
    // so a test that wants the server to see a peer gone must queue one here.
    void Arrive(NetTransport::PeerId peer, Kind kind, std::vector<uint8_t> data = {}) {
        net_.incoming.push_back({kind, peer, 0, std::move(data)});
    }
    void Say(NetTransport::PeerId peer, const Message& message) {
        Arrive(peer, Kind::Received, MessageCodec::Encode(message));
    }
    void Join(NetTransport::PeerId peer, const std::string& name,
              const std::string& password = "open sesame", const std::string& version = "0.1.0") {
        Arrive(peer, Kind::Connected);
        Say(peer, Hello{version, name, password});
    }
    // Time stands at what the caller passes, 0 by default, and never moves by itself. Within a
    // test it should only go forward.
    void Run(uint64_t nowMs = 0) { server_->Service(0, nowMs); }

    // The newest message of type T sent to the peer, or null when there is none. The pointer goes
    // into a vector that grows as the server sends, so read it before the next Run and do not keep
    // it.
    template <class T>
    const T* Last(NetTransport::PeerId peer) const {
        const auto found = net_.sent.find(peer);
        if (found == net_.sent.end()) {
            return nullptr;
        }
        for (auto it = found->second.rbegin(); it != found->second.rend(); ++it) {
            if (const T* message = std::get_if<T>(&*it)) {
                return message;
            }
        }
        return nullptr;
    }
    // Compares the reason too, so a peer closed for something else does not count.
    bool Dropped(NetTransport::PeerId peer, Farewell why) const {
        const auto found = net_.disconnected.find(peer);
        return found != net_.disconnected.end() && found->second == static_cast<uint32_t>(why);
    }

    // Declared before the server so that it is destroyed after it, as the server's transport
    // writes into it.
    FakeTransport::Log net_;
    std::unique_ptr<LobbyServer> server_;
    Log::Capture log_;
};

TEST_F(LobbyServerTest, PlayersTakeOpenPanelsAndLeaveThemOpen) {
    Join(1, "Ann");
    Join(2, "Bob");
    Run();
    ASSERT_NE(Last<Welcome>(1), nullptr);
    EXPECT_EQ(Last<Welcome>(1)->panel, 0);
    EXPECT_EQ(Last<Welcome>(2)->panel, 1);
    EXPECT_EQ(server_->State().panels[1], (Panel{PanelKind::Player, "Bob", false}));
    // Panels count from 0 in messages and from 1 in the log: this is the panel 0 of the welcome
    // above.
    EXPECT_TRUE(log_.Contains("Ann joined from 10.0.0.1:5000 on panel 1"));

    // Leaving and joining are handled in one Run, in this order, so the panel is already free when
    // Cem's greeting is read.
    Arrive(1, Kind::Disconnected);
    Join(3, "Cem");
    Run();
    EXPECT_TRUE(log_.Contains("Ann left"));
    EXPECT_EQ(Last<Welcome>(3)->panel, 0) << "the panel Ann left is the first open one";
    ASSERT_NE(Last<LobbyState>(2), nullptr);
    EXPECT_EQ(Last<LobbyState>(2)->panels[0].name, "Cem");
}

TEST_F(LobbyServerTest, RefusalsNameWhatDidNotMatch) {
    // Fills all four panels before the cases. Version, password and name are therefore tried
    // against a full lobby, and must each be reported ahead of "full", which only the last case
    // may get.
    for (NetTransport::PeerId peer = 1; peer <= 4; ++peer) {
        Join(peer, "P" + std::to_string(peer));
    }
    Run();
    const struct {
        const char* what;
        Hello hello;
        Refusal reason;
        const char* logged;
    } cases[] = {
        {"another version",
         {"0.2.0", "Eve", "open sesame"},
         Refusal::Version,
         "version 0.2.0, the server runs 0.1.0"},
        {"a wrong password", {"0.1.0", "Eve", "guess"}, Refusal::Password, "wrong password"},
        {"no name", {"0.1.0", "", "open sesame"}, Refusal::Name, "no name"},
        {"a fifth player", {"0.1.0", "Eve", "open sesame"}, Refusal::Full, "the lobby is full"},
    };
    // Starts well above the four seated peers, so each case gets an id of its own, 11 to 14.
    NetTransport::PeerId peer = 10;
    for (const auto& c : cases) {
        Arrive(++peer, Kind::Connected);
        Say(peer, c.hello);
        Run();
        ASSERT_NE(Last<Refused>(peer), nullptr) << c.what;
        EXPECT_EQ(Last<Refused>(peer)->reason, c.reason) << c.what;
        EXPECT_EQ(Last<Refused>(peer)->hostVersion, "0.1.0") << c.what;
        EXPECT_TRUE(Dropped(peer, Farewell::Refused)) << c.what;
        EXPECT_TRUE(log_.Contains(c.logged)) << c.what << "\n" << log_.Text();
    }
    // Searches the whole log after all the refusals for a piece of the right password and for the
    // wrong one Eve sent.
    EXPECT_FALSE(log_.Contains("sesame")) << "the password is never logged";
    EXPECT_FALSE(log_.Contains("guess")) << "nor a wrong one";
}

TEST_F(LobbyServerTest, AnotherProtocolVersionIsRefusedAsAVersionMismatch) {
    Arrive(1, Kind::Connected);
    std::vector<uint8_t> hello = MessageCodec::Encode(Hello{"0.9.0", "Ann", ""});
    // The third byte holds the protocol version. It is changed after encoding because the codec
    // writes its own version there.
    hello[2] = MessageCodec::PROTOCOL_VERSION + 1;
    Arrive(1, Kind::Received, hello);
    Run();
    ASSERT_NE(Last<Refused>(1), nullptr);
    EXPECT_EQ(Last<Refused>(1)->reason, Refusal::Version);
}

TEST_F(LobbyServerTest, OnlyTheLeaderSetsComputerPanelsAndNeverAPlayersOwn) {
    Join(1, "Ann");
    Join(2, "Bob");
    // Panels are given from 0. Ann leads on panel 0, so her change to panel 2 holds, Bob's change
    // to panel 3 does not, and her attempt to open panel 1 must fail because a player sits there.
    Say(1, SetPanel{2, PanelKind::ComputerHard});
    Say(2, SetPanel{3, PanelKind::ComputerEasy});
    Say(1, SetPanel{1, PanelKind::Open});
    Say(2, Ready{true});
    Run();
    const LobbyState& state = server_->State();
    EXPECT_EQ(state.leader, 0);
    EXPECT_EQ(state.panels[2].kind, PanelKind::ComputerHard);
    EXPECT_EQ(state.panels[3].kind, PanelKind::Open) << "Bob does not lead";
    EXPECT_EQ(state.panels[1], (Panel{PanelKind::Player, "Bob", true}))
        << "Ann cannot take Bob's panel";

    // Ann's leaving is queued before Bob's request, so the lead has passed to him by the time the
    // same kind of request is judged again.
    Arrive(1, Kind::Disconnected);
    Say(2, SetPanel{3, PanelKind::ComputerEasy});
    Run();
    EXPECT_EQ(server_->State().leader, 1) << "Bob leads once Ann left";
    EXPECT_EQ(server_->State().panels[3].kind, PanelKind::ComputerEasy);
}

TEST_F(LobbyServerTest, AbusivePeersAreDisconnectedWithOneLogLine) {
    // The numbers go past the fixture's limits. Of five malformed messages the third trips the
    // limit of 3, so the log names type 99 and not the empty ones after it. Forty messages at one
    // instant use up the burst of 20 and then go beyond the excess limit of 5, as no time passes
    // to refill it.
    const struct {
        const char* what;
        std::vector<std::vector<uint8_t>> sent;
        const char* logged;
    } cases[] = {
        {"malformed messages",
         {{1, 2, 3}, {}, {'O', 'R', MessageCodec::PROTOCOL_VERSION, 99, 0, 0}, {}, {}},
         "3 malformed messages, the last: unknown message type 99"},
        {"host messages", std::vector<std::vector<uint8_t>>(4, MessageCodec::Encode(Welcome{0})),
         "the server does not take from a client"},
        {"a flood", std::vector<std::vector<uint8_t>>(40, MessageCodec::Encode(Ready{true})),
         "more than 10 messages a second"},
    };
    NetTransport::PeerId peer = 0;
    for (const auto& c : cases) {
        // The log is shared by the cases, so the one new warning is counted from here.
        const int warningsBefore = log_.Count(Log::Level::Warning);
        Join(++peer, "Ann");
        for (const auto& data : c.sent) {
            Arrive(peer, Kind::Received, data);
        }
        Run();
        EXPECT_TRUE(Dropped(peer, Farewell::Misbehaved)) << c.what;
        EXPECT_TRUE(log_.Contains(c.logged)) << c.what << "\n" << log_.Text();
        EXPECT_EQ(log_.Count(Log::Level::Warning), warningsBefore + 1)
            << c.what << ": one line, whatever else the peer sends\n"
            << log_.Text();
        // Frees the panel for the next case, since the fake transport only notes that the server
        // closed the peer.
        Arrive(peer, Kind::Disconnected);
        Run();
    }
}

TEST_F(LobbyServerTest, TheLeaderStartsOnceEveryPlayerIsReady) {
    Join(1, "Ann");
    Join(2, "Bob");
    Say(1, SetPanel{3, PanelKind::ComputerHard});
    Say(1, Ready{true});
    // Sent while Bob is not ready. The request is refused outright and not kept for later: Bob's
    // mark alone starts nothing below, and Ann has to ask again.
    Say(1, StartRace{});
    Run();
    EXPECT_FALSE(server_->TakeRaceStart()) << "Bob is not ready";
    EXPECT_TRUE(log_.Contains("Ann cannot start the race yet: Bob is not ready"));
    EXPECT_EQ(Last<RaceStart>(1), nullptr);

    Say(2, Ready{true});
    Say(2, StartRace{});
    Run();
    EXPECT_FALSE(server_->TakeRaceStart()) << "Bob does not lead";

    Say(1, StartRace{});
    Run();
    // The start is handed over once, so that whoever runs the race cannot begin it twice. The
    // clients have been sent the same start.
    const auto start = server_->TakeRaceStart();
    ASSERT_TRUE(start);
    EXPECT_FALSE(server_->TakeRaceStart()) << "taken once";
    EXPECT_EQ(server_->CurrentPhase(), LobbyServer::Phase::Racing);
    EXPECT_EQ(start->track, "meadow");
    EXPECT_EQ(start->number, 1u);
    EXPECT_EQ(start->racers, (std::array<uint8_t, PANELS>{1, 2, 3, 4}))
        << "players first, then the computers (the open panel races as one)";
    for (NetTransport::PeerId peer : {1u, 2u}) {
        ASSERT_NE(Last<RaceStart>(peer), nullptr);
        EXPECT_EQ(*Last<RaceStart>(peer), *start);
    }

    // Both changes would be valid in the lobby. During a race they are dropped, so panel 2 stays
    // open and Bob stays ready.
    Say(1, SetPanel{2, PanelKind::ComputerEasy});
    Say(2, Ready{false});
    Run();
    EXPECT_EQ(server_->State().panels[2].kind, PanelKind::Open) << "the lobby waits for the race";
    EXPECT_TRUE(server_->State().panels[1].ready);

    // Sends the result and the new lobby state at once, without a Run. Ready marks are cleared but
    // computer panels stay, which is why Ann's next request is refused.
    server_->EndRace(RaceEnd{3, 50.5f});
    EXPECT_EQ(server_->CurrentPhase(), LobbyServer::Phase::Lobby);
    ASSERT_NE(Last<RaceEnd>(2), nullptr);
    EXPECT_EQ(*Last<RaceEnd>(2), (RaceEnd{3, 50.5f}));
    EXPECT_FALSE(Last<LobbyState>(2)->panels[0].ready) << "everyone marks ready anew";
    EXPECT_EQ(Last<LobbyState>(2)->panels[3].kind, PanelKind::ComputerHard);
    Say(1, StartRace{});
    Run();
    EXPECT_FALSE(server_->TakeRaceStart());
}

TEST_F(LobbyServerTest, AQuietOrGoneRacerIsAwayAndTakesItsPanelBackBySameNameInAMinute) {
    using Away = LobbyServer::AwayChange;
    Join(1, "Ann");
    Join(2, "Bob");
    Say(1, Ready{true});
    Say(2, Ready{true});
    Say(1, StartRace{});
    Run(0);
    ASSERT_TRUE(server_->TakeRaceStart());
    Say(2, Heartbeat{3});
    Run(500);
    // Ann was last heard at 0 and Bob at 500. Her 900 ms of silence count as away while his 400 ms
    // do not, and at 1000 even his 500 ms pass.
    Run(900);
    EXPECT_EQ(server_->TakeAwayChanges(), (std::vector<Away>{{0, true}})) << "Ann is quiet";
    Say(1, Heartbeat{9});
    Run(1000);
    EXPECT_EQ(server_->TakeAwayChanges(), (std::vector<Away>{{0, false}}));

    Say(1, Heartbeat{10});
    Say(2, Heartbeat{10});
    Run(1500);
    Arrive(2, Kind::Disconnected);
    // Only 100 ms after Bob's heartbeat: a disconnect makes him away at once, without waiting for
    // the silence to grow.
    Run(1600);
    EXPECT_EQ(server_->TakeAwayChanges(), (std::vector<Away>{{1, true}}));
    EXPECT_TRUE(log_.Contains("Bob left the race"));
    EXPECT_EQ(server_->State().panels[1].name, "Bob") << "the panel waits for Bob";

    Join(5, "Bob");
    // The clock jumps by more than 28 seconds, so Ann needs a fresh heartbeat in the same Run or
    // she would be reported away as well.
    Say(1, Heartbeat{11});
    Run(30000);
    ASSERT_NE(Last<Welcome>(5), nullptr);
    EXPECT_EQ(Last<Welcome>(5)->panel, 1);
    ASSERT_NE(Last<RaceStart>(5), nullptr) << "Bob follows the race again";
    EXPECT_EQ(server_->TakeAwayChanges(), (std::vector<Away>{{1, false}}));
    EXPECT_TRUE(log_.Contains("Bob is back from 10.0.0.5:5000 on panel 2"));

    Arrive(5, Kind::Disconnected);
    Say(1, Heartbeat{12});
    Run(40000);
    EXPECT_EQ(server_->TakeAwayChanges(), (std::vector<Away>{{1, true}}));
    Join(6, "Bob");
    Say(1, Heartbeat{13});
    // Bob was lost at 40000, so this is 60001 ms later, just over the minute. Panel 1 stays held
    // for the running race, and he gets panel 2, the next open one, without a race start.
    Run(100001);
    ASSERT_NE(Last<Welcome>(6), nullptr);
    EXPECT_EQ(Last<Welcome>(6)->panel, 2) << "too late: an open panel for the next race";
    EXPECT_EQ(Last<RaceStart>(6), nullptr);

    Say(1, Heartbeat{14});
    Say(6, Heartbeat{14});
    Run(101000);
    EXPECT_TRUE(server_->TakeAwayChanges().empty()) << "Bob on panel 3 is not in this race";

    // Ending the race also drops the held panel of a player who did not return in time, and that
    // must not be reported as a change of away state.
    server_->EndRace(RaceEnd{1, 50.0f});
    EXPECT_EQ(server_->State().panels[1], Panel{}) << "freed once the race is over";
    EXPECT_TRUE(server_->TakeAwayChanges().empty());
}

TEST_F(LobbyServerTest, AReturningPlayerTakesOverFromItsOwnQuietConnection) {
    Join(1, "Ann");
    Say(1, Ready{true});
    Say(1, StartRace{});
    Run(0);
    ASSERT_TRUE(server_->TakeRaceStart());
    Join(2, "Ann");
    Run(100);
    // The name alone does not give a panel back while its owner is still heard, so the second Ann
    // is seated as another player and has no part in the race.
    EXPECT_EQ(Last<Welcome>(2)->panel, 1) << "Ann's first connection is still heard from";
    Run(1000);
    EXPECT_EQ(server_->TakeAwayChanges(), (std::vector<LobbyServer::AwayChange>{{0, true}}));

    Join(3, "Ann");
    Run(1100);
    EXPECT_EQ(Last<Welcome>(3)->panel, 0);
    EXPECT_NE(Last<RaceStart>(3), nullptr);
    EXPECT_TRUE(Dropped(1, Farewell::Left)) << "the quiet connection is closed";
    EXPECT_EQ(server_->TakeAwayChanges(), (std::vector<LobbyServer::AwayChange>{{0, false}}));
    // The old connection's disconnect arrives after peer 3 has taken the panel. It must not free
    // the panel or mark it away, because the panel no longer belongs to peer 1.
    Arrive(1, Kind::Disconnected);
    Run(1200);
    EXPECT_EQ(server_->State().panels[0], (Panel{PanelKind::Player, "Ann", true}));
}

TEST_F(LobbyServerTest, TheRateLimitRefillsWithTime) {
    Join(1, "Ann");
    Run(0);
    for (int second = 0; second < 5; ++second) {
        // Ten messages a second is exactly the allowed rate. The five rounds make 50 messages, far
        // more than the burst of 20 and the excess limit of 5, so the peer stays only if each
        // second gives back its ten.
        for (int i = 0; i < 10; ++i) {
            Say(1, Ready{i % 2 == 0});
        }
        Run(static_cast<uint64_t>(second) * 1000);
    }
    EXPECT_FALSE(net_.disconnected.contains(1)) << log_.Text();
}

TEST_F(LobbyServerTest, APeerThatNeverGreetsIsClosed) {
    Arrive(1, Kind::Connected);
    Run(0);
    // The limit for a greeting lies between the two times tried: after 4 seconds the peer may
    // stay, after 6 it is closed.
    Run(4000);
    EXPECT_FALSE(net_.disconnected.contains(1));
    Run(6000);
    EXPECT_TRUE(Dropped(1, Farewell::Misbehaved));
    EXPECT_TRUE(log_.Contains("no greeting"));
}

TEST_F(LobbyServerTest, ClosingTellsEveryoneTheHostClosed) {
    Join(1, "Ann");
    // Connected but never greeted, so it has no panel. Closing must still reach it, and does so
    // without a further Run.
    Arrive(2, Kind::Connected);
    Run();
    server_->Close();
    EXPECT_TRUE(Dropped(1, Farewell::HostClosed));
    EXPECT_TRUE(Dropped(2, Farewell::HostClosed));
}

}  // namespace
}  // namespace orbrace
