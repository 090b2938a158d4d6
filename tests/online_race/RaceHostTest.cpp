/*
 * Runs a race host inside the test process against a fake network and checks what each player is
 * sent. The fixture queues events in net_.incoming, the lobby server takes them in Service, the
 * host moves the race on in Update, and the tests read the replies per player from net_.sent. Time
 * is nowMs_, which moves only in Frame, so nothing that was queued has an effect until a frame
 * runs.
 */
#include "server/RaceHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "online/FakeTransport.h"
#include "online/LobbyServer.h"
#include "platform/log/Log.h"

namespace orbrace {
namespace {

using namespace lobby;
using test::FakeTransport;
using Kind = NetTransport::Event::Kind;

// These are transport ids. They happen to equal the racer numbers here, but All and LastHand take
// the peer first, and LastHand takes the racer second.
constexpr NetTransport::PeerId ANN = 1;
constexpr NetTransport::PeerId BOB = 2;

// A real race run by the host in this process, its players' messages made up by the test:
// Ann on panel 1 is racer 1, Bob on panel 2 racer 2, two computer players.
class RaceHostTest : public ::testing::Test {
protected:
    // Only queues the messages: each player connects, says hello with the server's own version and
    // gets ready, and Ann asks for the start after both. The first Frame handles them all.
    RaceHostTest() {
        LobbyServer::Options options;
        options.version = "0.1.0";
        options.firstSeed = 5;
        server_ = std::make_unique<LobbyServer>(std::make_unique<FakeTransport>(net_), options);
        host_ = std::make_unique<RaceHost>(*server_, RaceHost::Options{ORBRACE_BINARY, 1.0, ""});
        for (const auto& [peer, name] : {std::pair{ANN, "Ann"}, std::pair{BOB, "Bob"}}) {
            Arrive(peer, Kind::Connected);
            Say(peer, Hello{"0.1.0", name, ""});
            Say(peer, Ready{true});
        }
        Say(ANN, StartRace{});
    }

    void Arrive(NetTransport::PeerId peer, Kind kind, std::vector<uint8_t> data = {}) {
        net_.incoming.push_back({kind, peer, 0, std::move(data)});
    }
    void Say(NetTransport::PeerId peer, const Message& message) {
        Arrive(peer, Kind::Received, MessageCodec::Encode(message));
    }
    // One host frame of 50 ms; both players are heard from throughout.
    void Frame() {
        // The heartbeats are queued before Service so that they count for this frame, and Service
        // runs before Update so that the race moves on with this frame's messages already handled.
        nowMs_ += 50;
        for (NetTransport::PeerId peer : {ANN, BOB}) {
            if (!gone_.contains(peer)) {
                Say(peer, Heartbeat{0});
            }
        }
        server_->Service(0, nowMs_);
        host_->Update(nowMs_);
    }
    // Frames until `done` holds, at most `seconds` of them.
    bool FramesUntil(const std::function<bool()>& done, double seconds = 120.0) {
        // 20 frames of 50 ms make a second, so the default of 120 s is at most 2400 frames. A
        // condition that is never true simply lets the given time pass.
        for (int frame = 0; frame < seconds * 20; ++frame) {
            Frame();
            if (done()) {
                return true;
            }
        }
        return false;
    }
    void Leave(NetTransport::PeerId peer) {
        // Membership in gone_ stops the heartbeats, so a player who left is not heard from again.
        gone_.insert(peer);
        Arrive(peer, Kind::Disconnected);
    }

    template <class T>
    std::vector<T> All(NetTransport::PeerId peer) const {
        std::vector<T> found;
        if (const auto sent = net_.sent.find(peer); sent != net_.sent.end()) {
            for (const Message& message : sent->second) {
                if (const T* typed = std::get_if<T>(&message)) {
                    found.push_back(*typed);
                }
            }
        }
        return found;
    }
    // Later hands overwrite earlier ones, so this is the newest one sent to `peer` about `racer`,
    // or nothing if there was none yet.
    std::optional<Hand> LastHand(NetTransport::PeerId peer, int racer) const {
        std::optional<Hand> last;
        for (const Hand& hand : All<Hand>(peer)) {
            if (hand.racer == racer) {
                last = hand;
            }
        }
        return last;
    }
    float LastRaceTime() const {
        const auto snapshots = All<Snapshot>(ANN);
        return snapshots.empty() ? 0.0f : snapshots.back().raceTime;
    }

    // The order of these members matters: they are destroyed from the last to the first, so host_
    // goes before the server_ it refers to, and net_ outlives the transport built on it.
    Log::Capture log_;
    FakeTransport::Log net_;
    std::unique_ptr<LobbyServer> server_;
    std::unique_ptr<RaceHost> host_;
    uint64_t nowMs_ = 0;
    std::set<NetTransport::PeerId> gone_;
};

// One race carries the whole test, and each part relies on the state the part before it left.
TEST_F(RaceHostTest, PlayersPlayOnlyTheirOwnCardsPauseForEveryoneAndSeeTheEnd) {
    ASSERT_TRUE(FramesUntil([&] {
        const auto hand = LastHand(ANN, 2);
        return hand && !hand->cards.empty();
    })) << log_.Text();
    EXPECT_TRUE(host_->Racing());
    const auto snapshot = All<Snapshot>(BOB).back();
    EXPECT_EQ(snapshot.orbs.size(), 4u) << "every racer's orb, to every player";

    const HandCard bobsCard = LastHand(BOB, 2)->cards.front();
    Say(ANN, PlayCard{999});
    Say(BOB, PlayCard{bobsCard.id});
    Frame();
    const auto played = All<CardPlayed>(ANN);
    // Both plays arrive in the same frame, and the single entry is Bob's. The count covers the
    // race from its start, so it also needs the computer players not to have played yet.
    ASSERT_EQ(played.size(), 1u) << log_.Text();
    EXPECT_EQ(played[0], (CardPlayed{2, bobsCard.id, bobsCard.type}));
    EXPECT_EQ(LastHand(ANN, 1)->lastPlay, 999) << "Ann's refused play is answered";
    EXPECT_EQ(LastHand(BOB, 2)->lastPlay, bobsCard.id);
    const Hand bobsHand = *LastHand(BOB, 2);
    for (const HandCard& card : bobsHand.cards) {
        EXPECT_NE(card.id, bobsCard.id) << "the played card left Bob's hand";
    }

    Say(BOB, PauseRequest{true});
    Frame();
    ASSERT_FALSE(All<Paused>(ANN).empty());
    EXPECT_EQ(All<Paused>(ANN).back(), (Paused{true, "Bob"}));
    EXPECT_TRUE(log_.Contains("Bob paused the race"));
    const float pausedAt = LastRaceTime();
    Say(ANN, PauseRequest{false});
    FramesUntil([] { return false; }, 1.0);
    // Exact equality is meant: in 20 paused frames the race time must not move at all.
    EXPECT_EQ(LastRaceTime(), pausedAt) << "only Bob (or the host) resumes Bob's pause";
    Say(BOB, PauseRequest{false});
    FramesUntil([] { return false; }, 1.0);
    EXPECT_EQ(All<Paused>(ANN).back(), (Paused{false, ""}));
    EXPECT_GT(LastRaceTime(), pausedAt);

    Say(BOB, PauseRequest{true});
    Frame();
    Leave(BOB);
    // This frame lets the host deal with Bob's leaving before it hears Ann's request, which it
    // would otherwise refuse as it did above.
    Frame();
    Say(ANN, PauseRequest{false});
    Frame();
    EXPECT_EQ(All<Paused>(ANN).back(), (Paused{false, ""}))
        << "with the pauser gone, whoever is left resumes";
    ASSERT_FALSE(All<RacerControl>(ANN).empty());
    EXPECT_EQ(All<RacerControl>(ANN).back(), (RacerControl{2, true}));
    EXPECT_TRUE(log_.Contains("A computer player races for Bob (racer 2)"));
    // Bob's own play is already in the list for racer 2, so the search below must start after the
    // plays made up to now.
    const size_t playsBefore = All<CardPlayed>(ANN).size();
    ASSERT_TRUE(FramesUntil([&] { return !All<RaceEnd>(ANN).empty(); })) << log_.Text();
    const auto plays = All<CardPlayed>(ANN);
    EXPECT_TRUE(std::any_of(plays.begin() + static_cast<long>(playsBefore), plays.end(),
                            [](const CardPlayed& play) { return play.racer == 2; }))
        << "the computer player plays Bob's cards";
    // Racers 3 and 4 were computer players from the start. Their plays carry id 0, while Bob's
    // carried the id from his hand.
    EXPECT_TRUE(std::any_of(plays.begin(), plays.end(), [](const CardPlayed& play) {
        return play.racer >= 3 && play.id == 0;
    })) << "the computer players' cards are shown too";
    const RaceEnd end = All<RaceEnd>(ANN).back();
    EXPECT_GE(end.winner, 1);
    EXPECT_GT(end.seconds, 10.0f);
    EXPECT_TRUE(log_.Contains(fmt::format("Race 1 won by")));
    EXPECT_FALSE(host_->Racing());
    EXPECT_EQ(server_->CurrentPhase(), LobbyServer::Phase::Lobby);
    // Panels are counted from 0 here, so index 1 is Bob's panel 2.
    EXPECT_EQ(server_->State().panels[1], Panel{}) << "Bob's panel is free again";
}

}  // namespace
}  // namespace orbrace
