// The tracks: names, the marathon's order and the race scene each one loads.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "modes/MarathonData.h"
#include "modes/QuickRaceData.h"
#include "platform/core/Scene.h"
#include "race/Goal.h"
#include "race/Stage.h"
#include "race_types/Tracks.h"
#include "support/TestEngine.h"
#include "track/Segment.h"

namespace orbrace {
namespace {

struct TracksReset {
    ~TracksReset() { Tracks::current = Tracks::quickRace = std::string(Tracks::Default().name); }
};

TEST(Tracks, NamesAreFoundInAnyCaseAndUnknownOnesAreNot) {
    struct Case {
        const char* asked;
        const char* found;  // null: none
    };
    const Case cases[] = {{"meadow", "meadow"}, {"Sky-Islands", "sky-islands"},
                          {"DESERT", "desert"}, {"moon", nullptr},
                          {"", nullptr},        {"sky islands", nullptr}};
    for (const Case& c : cases) {
        const Tracks::Track* track = Tracks::Find(c.asked);
        if (c.found == nullptr) {
            EXPECT_EQ(track, nullptr) << c.asked;
        } else {
            ASSERT_NE(track, nullptr) << c.asked;
            EXPECT_EQ(track->name, c.found) << c.asked;
        }
    }
    // Today's race scene is the first track.
    EXPECT_EQ(Tracks::Default().scene, "Game");
}

TEST(Tracks, AMarathonRunTravelsThroughTheTracksInOrder) {
    TracksReset reset;
    struct Case {
        int level;
        const char* track;
    };
    const Case cases[] = {{1, "meadow"}, {2, "canyon"},      {3, "snow"},   {4, "night"},
                          {5, "desert"}, {6, "sky-islands"}, {7, "meadow"}, {9999, "snow"}};
    for (const Case& c : cases) {
        MarathonData marathon;
        marathon.level = c.level;
        const std::string scene = ModeData::RaceScene(&marathon);
        EXPECT_EQ(Tracks::current, c.track) << "level " << c.level;
        EXPECT_EQ(scene, Tracks::Find(c.track)->scene) << "level " << c.level;
    }
    // The first three levels race on three different tracks.
    std::set<std::string> scenes;
    for (int level = 1; level <= 3; ++level) {
        MarathonData marathon;
        marathon.level = level;
        scenes.insert(ModeData::RaceScene(&marathon));
    }
    EXPECT_EQ(scenes.size(), 3u);
    // A quick race takes the quick-race track, whatever the marathon left behind.
    Tracks::quickRace = "snow";
    QuickRaceData quick;
    EXPECT_EQ(ModeData::RaceScene(&quick), "TrackSnow");
    EXPECT_EQ(Tracks::current, "snow");
}

// Each track is a whole race scene by the same rules: four spawn points, segments, a goal.
TEST(Tracks, EveryTrackLoadsAsARaceSceneWithItsTrack) {
    for (const Tracks::Track& track : Tracks::All()) {
        test::TestEngine t;
        Scene& scene = t.LoadScene(std::string(track.scene));
        EXPECT_NE(scene.FindObjectOfType<Stage>(true), nullptr) << track.name;
        EXPECT_NE(scene.FindObjectOfType<Goal>(true), nullptr) << track.name;
        EXPECT_GE(scene.FindObjectsOfType<Segment>(true).size(), 20u) << track.name;
        EXPECT_NEAR(scene.FindObjectOfType<Stage>(true)->SpawnPointCenter().y, 90.5f, 0.1f)
            << track.name;
    }
}

}  // namespace
}  // namespace orbrace
