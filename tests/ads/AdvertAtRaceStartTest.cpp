// The race scene asks for its advert on its first frame and stands still until it ends.
#include <gtest/gtest.h>

#include "ads/AdvertisementHandler.h"
#include "game/ProcessWideValues.h"
#include "modes/QuickRaceData.h"
#include "platform/ads/AdvertTestEngine.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "race/GameManager.h"

namespace orbrace::test {
namespace {

class AdvertAtRaceStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        AdvertisementHandler::Reset();
    }
    void TearDown() override {
        ProcessWideValues::Reset();
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1.0f);
    }
    // As the intro leaves it: the handler initialized and an advert loaded; then the race.
    GameManager* StartRace(int racesWithoutAdvert) {
        AdvertisementHandler::I().Initialize();
        t.Seconds(1.0);
        AdvertisementHandler::I().SetRunCountWithoutADS(racesWithoutAdvert);
        GameManager::modeData = std::make_unique<QuickRaceData>();
        t.engine->LoadScene("Game");
        t.engine->Frame();
        return GameManager::I();
    }

    AdvertTestEngine t;
};

TEST_F(AdvertAtRaceStartTest, TheTenthRaceStartShowsAnAdvertWhileTheRaceWaits) {
    GameManager* manager = StartRace(10);
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(t.service->IsShowing());
    EXPECT_EQ(AdvertisementHandler::I().GetRunCountWithoutADS(), 0);
    t.Seconds(5.2);
    EXPECT_EQ(manager->state, GameState::OnInitialAnimation);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    t.script->At(t.NextFrame()).TapKey(KeyCode::Escape);
    t.Seconds(0.1);
    EXPECT_FALSE(t.service->IsShowing());
}

TEST_F(AdvertAtRaceStartTest, EarlierRaceStartsShowNone) {
    ASSERT_NE(StartRace(9), nullptr);
    EXPECT_FALSE(t.service->IsShowing());
    EXPECT_EQ(AdvertisementHandler::I().GetRunCountWithoutADS(), 9);
}

}  // namespace
}  // namespace orbrace::test
