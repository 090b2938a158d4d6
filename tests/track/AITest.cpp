/*
 * Tests the computer player that plays cards from a deck, judging it by the deck and the scene
 * after each stretch of game time. A test builds a player on the fixture's racer, fills the deck
 * by hand and steps frames; a card leaving the deck counts as a play. The waits are random within
 * limits that depend on the level, so each stretch is chosen against the longest wait it has to
 * cover. The last test needs no scene and reads the table of those limits as text.
 */
#include <cstdio>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cards/CardsFixture.h"
#include "platform/core/Random.h"
#include "race_types/CardType.h"
#include "track/AI.h"

namespace orbrace {
namespace {

class AITest : public test::CardsFixture {
protected:
    void SetUp() override {
        CardsFixture::SetUp();
        // Keep the seed in mind when changing waits: at level 6 a first wait of 0.5 s and a pause
        // of 3 s would put two plays inside the 4.1 s that some tests allow for one.
        Random::Seed(20261224);
        racer = &AddOrb(Element::Earth, {0.0f, 0.0f, 0.0f});
    }

    // Steps 0.05 s frames for `seconds` of game time and returns the game times at which
    // the deck shrank.
    std::vector<float> PlayTimes(AI& ai, float seconds) {
        std::vector<float> times;
        size_t size = ai.cardTypeDeck.size();
        const int frames = static_cast<int>(seconds / FRAME);
        for (int i = 0; i < frames; ++i) {
            t.Frame(FRAME);
            // Only shrinking counts, and two cards gone in one frame would give one time. The size
            // is taken again after each frame, so a deck that grows just moves the mark.
            if (ai.cardTypeDeck.size() < size) {
                times.push_back(Time::time());
            }
            size = ai.cardTypeDeck.size();
        }
        return times;
    }

    // Plays are noticed only at frame ends, so a measured time can be off by up to one frame; the
    // limits below are widened by this much.
    static constexpr float FRAME = 0.05f;
    Orb* racer = nullptr;
};

// A card without effect costs the player nothing but its place in the deck, which makes
// every play visible as the deck shrinking.
TEST_F(AITest, PausesBetweenPlaysLastFrom18To42SecondsDividedByTheLevel) {
    for (int level : {1, 3, 6, 9}) {
        SCOPED_TRACE(level);
        const float start = Time::time();
        AI ai(level, *racer);
        ai.cardTypeDeck.assign(200, CardType::None);
        // The run is 2520 / level seconds long. That holds at least about 60 pauses of 42 / level
        // and at most about 140 of 18 / level, so the 200 cards do not run out.
        const std::vector<float> times = PlayTimes(ai, 60.0f * 42.0f / static_cast<float>(level));
        ASSERT_GE(times.size(), 20u);
        // The first wait lasts 0.5 to 4 s at every level tested; only the later pauses shrink with
        // the level.
        EXPECT_GE(times[0] - start, 0.5f - FRAME);
        EXPECT_LE(times[0] - start, 4.0f + FRAME);
        std::vector<float> gaps;
        for (size_t i = 1; i < times.size(); ++i) {
            gaps.push_back(times[i] - times[i - 1]);
            EXPECT_GE(gaps.back(), 18.0f / static_cast<float>(level) - FRAME);
            EXPECT_LE(gaps.back(), 42.0f / static_cast<float>(level) + FRAME);
        }
        // Uniform over the range: about 30 / level on average.
        const float mean =
            std::accumulate(gaps.begin(), gaps.end(), 0.0f) / static_cast<float>(gaps.size());
        EXPECT_NEAR(mean, 30.0f / static_cast<float>(level), 4.0f / static_cast<float>(level));
    }
}

// At level 6 a pause lasts 3 to 7 s, so 4.1 s covers the longest first wait and another 7.1 s the
// longest pause. Boom must be missing while Explode is still in the deck, which shows that None
// went first.
TEST_F(AITest, PlaysTheOldestCardFirst) {
    AddOrb(Element::Fire, {0.0f, 0.0f, 50.0f});
    manager->cardHandler.explosionTemplate = Template("Boom", {{"name", "Boom"}});
    AI ai(6, *racer);
    ai.cardTypeDeck = {CardType::None, CardType::Explode};
    PlayTimes(ai, 4.1f);
    ASSERT_EQ(ai.cardTypeDeck, std::vector<CardType>{CardType::Explode});
    EXPECT_EQ(scene->Find("Boom"), nullptr);
    PlayTimes(ai, 7.1f);
    EXPECT_TRUE(ai.cardTypeDeck.empty());
    EXPECT_NE(scene->Find("Boom"), nullptr);
}

TEST_F(AITest, WaitsForACardThenPlaysItAtOnce) {
    AI ai(3, *racer);
    // With an empty deck, 20 s outlasts the first wait of at most 4 s, so afterwards only the card
    // is missing and one frame is enough.
    PlayTimes(ai, 20.0f);
    ai.cardTypeDeck.push_back(CardType::None);
    t.Frame(FRAME);
    EXPECT_TRUE(ai.cardTypeDeck.empty()) << "played on the next frame";
}

TEST_F(AITest, LosesACardWhoseOrbIsOffTrack) {
    AddOrb(Element::Water, {0.0f, 0.0f, 50.0f});  // on no segment
    AI ai(6, *racer);
    ai.cardTypeDeck = {CardType::Squirt};
    PlayTimes(ai, 4.1f);
    EXPECT_TRUE(ai.cardTypeDeck.empty());
}

TEST_F(AITest, FrozenTimeStopsTheWaitsButNotTheDeckCheck) {
    AI ai(6, *racer);
    ai.cardTypeDeck.assign(3, CardType::None);
    Time::SetTimeScale(0.0f);
    // 600 frames of 0.05 s would be 30 s of game time, far beyond any wait at level 6, if the time
    // scale were not 0.
    for (int i = 0; i < 600; ++i) {
        t.Frame(FRAME);
    }
    EXPECT_EQ(ai.cardTypeDeck.size(), 3u) << "the first wait stands still";
    Time::SetTimeScale(1.0f);
    PlayTimes(ai, 4.1f);
    ASSERT_EQ(ai.cardTypeDeck.size(), 2u);
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 600; ++i) {
        t.Frame(FRAME);
    }
    EXPECT_EQ(ai.cardTypeDeck.size(), 2u) << "the pause stands still";
}

TEST_F(AITest, StopsAtTheGoalAndWhenItsObjectGoes) {
    auto ai = std::make_unique<AI>(9, *racer);
    ai->cardTypeDeck.assign(5, CardType::None);
    racer->reachGoal = true;
    PlayTimes(*ai, 10.0f);
    EXPECT_EQ(ai->cardTypeDeck.size(), 5u) << "the goal is tested before the first play";

    racer->reachGoal = false;
    auto second = std::make_unique<AI>(9, *racer);
    second->cardTypeDeck.assign(5, CardType::None);
    second.reset();
    ai.reset();
    // 400 frames are 20 s, longer than the 4 s first wait that the second player was destroyed in,
    // so a wait left behind would come due here.
    t.Frames(400, FRAME);  // nothing may resume on the freed players
    SUCCEED();
}

// The developers' table, against the pauses per level: shortest 18 / level, longest
// 42 / level.
TEST(AIDebugString, ListsTheShortestAndLongestPauseOfLevelsOneToNine) {
    std::istringstream lines(AI::GetDebugString());
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "AI interval between card uses:");
    const float shortest[] = {18, 9, 6, 4.5f, 3.6f, 3, 2.571f, 2.25f, 2};
    const float longest[] = {42, 21, 14, 10.5f, 8.4f, 7, 6, 5.25f, 4.667f};
    for (int level = 1; level <= 9; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(std::getline(lines, line));
        int readLevel = 0;
        float low = 0;
        float high = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "Lv%d:\t%f-%f", &readLevel, &low, &high), 3) << line;
        EXPECT_EQ(line.rfind("Lv" + std::to_string(level) + ":\t", 0), 0u) << line;
        EXPECT_EQ(readLevel, level);
        EXPECT_NEAR(low, shortest[level - 1], 1e-3f);
        EXPECT_NEAR(high, longest[level - 1], 1e-3f);
    }
    EXPECT_FALSE(std::getline(lines, line)) << "nothing after level 9";
    // "Lv1:\t" is five characters long, so the range has to start right after it; "18.000-42.000"
    // would not contain "18-42" and would fail.
    EXPECT_EQ(AI::GetDebugString().find("18-42"), AI::GetDebugString().find("Lv1:\t") + 5)
        << "whole numbers have no decimals";
}

}  // namespace
}  // namespace orbrace
