// --mode as the race scene receives it: the current mode record.
#include <gtest/gtest.h>

#include "game/GameSetup.h"
#include "modes/MarathonData.h"
#include "race/GameManager.h"
#include "race_types/Tracks.h"

namespace orbrace {
namespace {

TEST(GameSetupMode, TheCommandLineModeBecomesTheCurrentModeRecord) {
    struct Case {
        ModeOption option;
        bool marathon;
        int level;
        Element element;
    };
    // Level and element are compared for marathons only, so the 0 and None of the quick race are
    // never checked. An empty element name has to become Element::None.
    const Case cases[] = {
        {{ModeOption::Kind::Quick, 1, ""}, false, 0, Element::None},
        {{ModeOption::Kind::Marathon, 1, ""}, true, 1, Element::None},
        {{ModeOption::Kind::Marathon, 3, "Water"}, true, 3, Element::Water},
        {{ModeOption::Kind::Marathon, 12, "Air"}, true, 12, Element::Air},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a record left by the one before cannot satisfy the
        // checks.
        GameManager::modeData.reset();
        GameSetup::ApplyMode(c.option);
        ASSERT_NE(GameManager::modeData, nullptr);
        MarathonData* marathon = GameManager::modeData->AsMarathon();
        EXPECT_EQ(marathon != nullptr, c.marathon);
        // Exactly one of the two views may be non-null.
        EXPECT_EQ(GameManager::modeData->AsQuickRace() != nullptr, !c.marathon);
        if (marathon != nullptr) {
            EXPECT_EQ(marathon->level, c.level);
            EXPECT_EQ(marathon->element, c.element);
        }
    }
    // The record is static and outlives this test, so it is not left for the next one.
    GameManager::modeData.reset();
}

TEST(GameSetupMode, AModeOnTheCommandLineGoesStraightToTheRace) {
    // A marathon's level chooses its track: level 2 races on the second one.
    EXPECT_EQ(GameSetup::FirstScene(ModeOption{ModeOption::Kind::Marathon, 2, "Fire"}),
              "TrackCanyon");
    EXPECT_EQ(GameSetup::FirstScene(ModeOption{ModeOption::Kind::Quick, 1, ""}), "Game");
    EXPECT_EQ(GameSetup::FirstScene(std::nullopt), "Intro");
    // The current track is shared static state, so it goes back to the default for later tests.
    Tracks::current = std::string(Tracks::Default().name);
}

TEST(GameSetupTrack, TheCommandLineTrackIsTheQuickRaceTrackAndAnUnknownOneIsRefused) {
    // An empty result means the track was accepted; otherwise it holds the error text. "Night" is
    // stored as "night".
    EXPECT_FALSE(GameSetup::ApplyTrack("Night").has_value());
    EXPECT_EQ(Tracks::quickRace, "night");
    // Relies on the track chosen just above: the same option gives "Game" on the default track.
    EXPECT_EQ(GameSetup::FirstScene(ModeOption{ModeOption::Kind::Quick, 1, ""}), "TrackNight");
    const auto refused = GameSetup::ApplyTrack("moon");
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find("moon"), std::string::npos) << *refused;
    // The message has to offer a track name that was not typed, besides repeating the refused one.
    EXPECT_NE(refused->find("sky-islands"), std::string::npos) << *refused;
    // A refusal leaves the earlier choice in place.
    EXPECT_EQ(Tracks::quickRace, "night");
    Tracks::quickRace = Tracks::current = std::string(Tracks::Default().name);
}

}  // namespace
}  // namespace orbrace
