/*
 * Feeds a follower the messages a host would send and checks what it then shows: poses between
 * snapshots, hands with the player's own plays taken out, pause and computer control. Take is the
 * one way in for host messages, while Play adds a local guess that a later Hand settles. Each test
 * builds its own race, so nothing carries over.
 */
#include "online/FollowerRace.h"

#include <gtest/gtest.h>

namespace orbrace {
namespace {

using namespace lobby;

// Ann races on panel 1 as racer 2 (panel 0 is Bob, racer 1).
FollowerRace AnnsRace() {
    return FollowerRace(RaceStart{1, 7, "meadow", {1, 2, 3, 4}}, 1);
}

// Holds poses for racers 1 and 2 only, in that order. Racer 2 sits at the given x, and racers 3
// and 4 are left out so that a lookup for them can fail.
Snapshot At(uint32_t sequence, float time, float x) {
    return Snapshot{sequence, time, time, {{{0.0f, 0.0f, 0.0f}, {}}, {{x, 1.0f, 0.0f}, {}}}};
}

std::vector<uint16_t> Ids(const std::vector<HandCard>& cards) {
    std::vector<uint16_t> ids;
    for (const HandCard& card : cards) {
        ids.push_back(card.id);
    }
    return ids;
}

TEST(FollowerRace, OrbsAreInterpolatedBetweenSnapshotsAndLateOnesAreIgnored) {
    FollowerRace race = AnnsRace();
    EXPECT_FALSE(race.PoseAt(2, 0.0f)) << "nothing before the first snapshot";
    race.Take(At(1, 1.0f, 10.0f));
    race.Take(At(3, 1.1f, 20.0f));
    // Sequence 2 comes after 3 and must be dropped. Were it taken, x at 1.05 would be 99 instead
    // of the midpoint 15.
    race.Take(At(2, 1.05f, 99.0f));
    const struct {
        float time;
        // Times outside the snapshots hold the nearest end. Inside, 1.025 is a quarter of the way
        // from 1.0 to 1.1, so x is 10 + 0.25 * 10 = 12.5.
        float x;
    } cases[] = {{0.5f, 10.0f}, {1.0f, 10.0f}, {1.025f, 12.5f}, {1.05f, 15.0f}, {2.0f, 20.0f}};
    for (const auto& c : cases) {
        const auto pose = race.PoseAt(2, c.time);
        ASSERT_TRUE(pose) << c.time;
        EXPECT_NEAR(pose->position.x, c.x, 1e-4) << "at " << c.time;
    }
    EXPECT_FALSE(race.PoseAt(3, 1.0f)) << "a racer the snapshots do not hold";
    EXPECT_FLOAT_EQ(race.NewestSceneTime(), 1.1f);
    EXPECT_FLOAT_EQ(race.ShownSceneTime(), 1.1f - FollowerRace::INTERPOLATION_DELAY);
}

TEST(FollowerRace, AnOwnPlayShowsAtOnceAndTheHostConfirmsOrCorrectsIt) {
    FollowerRace race = AnnsRace();
    ASSERT_EQ(race.OwnRacer(), 2);
    // The last value of a Hand is the id of the latest play the host has answered. 0 means none
    // yet.
    race.Take(Hand{2, {{1, CardType::Explode}, {2, CardType::Squirt}, {3, CardType::Cyclone}}, 0});
    EXPECT_FALSE(race.Play(9)) << "not in the hand";
    ASSERT_TRUE(race.Play(1));
    ASSERT_TRUE(race.Play(2));
    EXPECT_FALSE(race.Play(2)) << "already played";
    EXPECT_EQ(Ids(race.ShownHand(2)), (std::vector<uint16_t>{3}));

    // A deal the host sent before it saw the plays: they stay played.
    race.Take(Hand{2,
                   {{1, CardType::Explode},
                    {2, CardType::Squirt},
                    {3, CardType::Cyclone},
                    {4, CardType::Earthquake}},
                   0});
    EXPECT_EQ(Ids(race.ShownHand(2)), (std::vector<uint16_t>{3, 4}));
    // The host played card 1 and refused card 2: card 2 is back.
    race.Take(
        Hand{2, {{2, CardType::Squirt}, {3, CardType::Cyclone}, {4, CardType::Earthquake}}, 2});
    EXPECT_EQ(Ids(race.ShownHand(2)), (std::vector<uint16_t>{2, 3, 4}));
    EXPECT_EQ(race.PendingPlays(), 0u);

    race.Take(Hand{1, {{5, CardType::Explode}}, 0});
    EXPECT_EQ(Ids(race.ShownHand(1)), (std::vector<uint16_t>{5})) << "another racer's hand";
    EXPECT_TRUE(race.ShownHand(0).empty());
    // A racer without a hand, or one that does not exist, gives an empty hand and not a failure.
    EXPECT_TRUE(race.ShownHand(9).empty());
}

TEST(FollowerRace, PauseAndComputerControlFollowTheHost) {
    FollowerRace race = AnnsRace();
    race.Take(Paused{true, "Bob"});
    race.Take(RacerControl{1, true});
    EXPECT_TRUE(race.Paused());
    EXPECT_EQ(race.PausedBy(), "Bob");
    EXPECT_TRUE(race.Computer(1));
    // Both messages carry the new state, not a toggle, so each has to be able to switch its flag
    // off again.
    race.Take(Paused{false, ""});
    race.Take(RacerControl{1, false});
    EXPECT_FALSE(race.Paused());
    EXPECT_FALSE(race.Computer(1));
}

}  // namespace
}  // namespace orbrace
