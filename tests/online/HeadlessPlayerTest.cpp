/*
 * Drives the automatic player through a real LobbyClient on a fake transport. Start builds both
 * and lets them join. After that each Hear queues host events, moves the clock on by a second,
 * lets the client take them in and then lets the player act on the client's new state. The tests
 * judge the player by the messages it sent, by its log and by the exit code Step returns at the
 * end.
 */
#include "online/HeadlessPlayer.h"

#include <gtest/gtest.h>

#include "FakeTransport.h"
#include "platform/log/Log.h"

namespace orbrace {
namespace {

using namespace lobby;
using test::FakeTransport;
using Kind = NetTransport::Event::Kind;

constexpr NetTransport::PeerId HOST = 1;

NetTransport::Event FromHost(const Message& message) {
    return {Kind::Received, HOST, 0, MessageCodec::Encode(message)};
}

// The leader keeps its default. The second test relies on that being panel 0, where Ann sits.
LobbyState Lobby(bool annReady, bool bobReady) {
    LobbyState state;
    state.panels[0] = {PanelKind::Player, "Ann", annReady};
    state.panels[1] = {PanelKind::Player, "Bob", bobReady};
    return state;
}

class HeadlessPlayerTest : public ::testing::Test {
protected:
    void Start(int panel, HeadlessPlayer::Options options) {
        // The client comes first because the player is built on a reference to it.
        client_ = std::make_unique<LobbyClient>(std::make_unique<FakeTransport>(net_),
                                                Hello{"0.1.0", options.name, ""});
        player_ = std::make_unique<HeadlessPlayer>(*client_, options);
        Hear({{Kind::Connected, HOST, 0, {}}, FromHost(Welcome{static_cast<uint8_t>(panel)})});
    }
    // Empty while the player wants to go on, otherwise its exit code. The client must be serviced
    // before Step, or the player would decide on the state of a second ago.
    std::optional<int> Hear(std::vector<NetTransport::Event> events) {
        net_.incoming.insert(net_.incoming.end(), events.begin(), events.end());
        nowMs_ += 1000;
        client_->Service(0, nowMs_);
        return player_->Step(nowMs_);
    }
    template <class T>
    std::vector<T> Sent() const {
        std::vector<T> found;
        // `at` throws when nothing has gone out to the host, which cannot happen after Start,
        // since connecting sends the greeting.
        for (const Message& message : net_.sent.at(HOST)) {
            if (const T* typed = std::get_if<T>(&message)) {
                found.push_back(*typed);
            }
        }
        return found;
    }

    Log::Capture log_;
    // Declared before the client, so it is destroyed after it: the client's transport still refers
    // to it.
    FakeTransport::Log net_;
    std::unique_ptr<LobbyClient> client_;
    std::unique_ptr<HeadlessPlayer> player_;
    uint64_t nowMs_ = 0;
};

TEST_F(HeadlessPlayerTest, JoiningDuringARaceItMarksReadyAgainOnceTheLobbyOpens) {
    Start(1, {"127.0.0.1:7777", "Bob", false, 0, 0, ""});
    Hear({FromHost(Lobby(true, false))});
    // Kept as a count because joining may already have asked more than once. Only the one extra
    // request below matters.
    const size_t asked = Sent<Ready>().size();
    EXPECT_GE(asked, 1u);
    // Bob's own mark is false here as before. Only Ann's has gone from true to false, as happens
    // when a race ends and the marks are cleared.
    Hear({FromHost(Lobby(false, false))});
    EXPECT_EQ(Sent<Ready>().size(), asked + 1) << "the host took no ready mark during the race";
    Hear({FromHost(Lobby(false, true))});
    Hear({FromHost(Lobby(true, true))});
    EXPECT_EQ(Sent<Ready>().size(), asked + 1) << "ready: nothing more to ask";
}

TEST_F(HeadlessPlayerTest, TheLeaderStartsAndTheBotPlaysItsOldestCardUntilItGoes) {
    Start(0, {"127.0.0.1:7777", "Ann", true, 2, 1, ""});
    Hear({FromHost(Lobby(true, false))});
    EXPECT_TRUE(Sent<StartRace>().empty()) << "Bob is not ready";
    Hear({FromHost(Lobby(true, true))});
    EXPECT_EQ(Sent<StartRace>().size(), 1u);

    const Hand dealt{1, {{4, CardType::Squirt}, {5, CardType::Explode}}, 0};
    Hear({FromHost(RaceStart{1, 9, "meadow", {1, 2, 3, 4}}), FromHost(dealt),
          FromHost(Hand{2, {{1, CardType::Cyclone}}, 0})});
    ASSERT_EQ(Sent<PlayCard>().size(), 1u);
    EXPECT_EQ(Sent<PlayCard>().back().id, 4) << "its own oldest card, not Bob's";
    Hear({});
    EXPECT_EQ(Sent<PlayCard>().size(), 1u) << "nothing more until the host answers";
    // The host has answered card 4, yet the card is still in the hand, which makes it a refusal.
    Hear({FromHost(Hand{1, dealt.cards, 4})});
    ASSERT_EQ(Sent<PlayCard>().size(), 2u);
    EXPECT_EQ(Sent<PlayCard>().back().id, 4) << "a refused play is tried again";
    Hear({FromHost(CardPlayed{1, 4, CardType::Squirt}),
          FromHost(Hand{1, {{5, CardType::Explode}}, 4})});
    EXPECT_EQ(Sent<PlayCard>().back().id, 5);

    EXPECT_EQ(Hear({FromHost(RaceEnd{2, 48.5f})}), 0) << "one race, then it leaves";
    EXPECT_TRUE(log_.Contains("Race 1 won by Bob (racer 2) in 48.50 s"));
    // Card 4 was sent twice and card 5 once, but only the one play the host confirmed is counted.
    EXPECT_TRUE(log_.Contains("Race 1: 1 cards of racer 1 were played"));
}

}  // namespace
}  // namespace orbrace
