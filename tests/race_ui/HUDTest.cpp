/*
 * Checks the text and colour rules of the race displays without a scene or frames. Times, power
 * and speed are formatted from plain numbers, and the card count's colour is picked from the three
 * colours set on the object. The level text reads the global mode data, so its fixture clears that
 * after each test.
 */
#include <memory>

#include <gtest/gtest.h>

#include "modes/MarathonData.h"
#include "modes/QuickRaceData.h"
#include "race/GameManager.h"
#include "race_ui/HUD.h"
#include "race_ui/PlayerHUD.h"

namespace orbrace {
namespace {

TEST(HUDText, ClockHasTwoIntegerDigitsThreeDecimalsAndAPoint) {
    EXPECT_EQ(HUD::TimeText(5.2f), "05.200 s");
    // Two integer digits are a minimum: short times are padded with a zero, while a third digit is
    // kept. The decimals are rounded, so .4567 becomes .457.
    EXPECT_EQ(HUD::TimeText(123.4567f), "123.457 s");
    EXPECT_EQ(HUD::TimeText(0.0f), "00.000 s");
    EXPECT_EQ(HUD::TimeText(0.25f), "00.250 s");
}

TEST(HUDText, PowerIsTheSquaredSlowDownOfTheHeldCardsInWholePercent) {
    // The percentage is the square of the slow-down, so 77% for ten cards stands for a factor of
    // about 0.88.
    const struct {
        int cards;
        const char* shown;
    } cases[] = {{0, "100%"}, {1, "98%"}, {5, "88%"}, {6, "86%"}, {10, "77%"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerHUD::AccelerationText(c.cards), c.shown) << c.cards << " cards";
    }
    // 10 * 3.6 is 36, and 0.72 is shown, so the multiplier comes to about 0.02.
    EXPECT_EQ(PlayerHUD::SpeedText(10.0f * 3.6f * PlayerHUD::BALL_SIZE_MULTIPLIER), "0.72")
        << "an orb at 10 world units per second";
}

TEST(HUDText, CardCountWarnsWithTheBigColourFromThreeAndTheSmallOneFromFive) {
    PlayerHUD hud;
    hud.initialTextColor = {1.0f, 1.0f, 1.0f, 1.0f};
    hud.cardBigWarnColor = {1.0f, 1.0f, 0.0f, 1.0f};
    hud.cardSmallWarnColor = {1.0f, 0.0f, 0.0f, 1.0f};
    const struct {
        int cards;
        glm::vec4 color;
    } cases[] = {{0, hud.initialTextColor},   {2, hud.initialTextColor},
                 {3, hud.cardBigWarnColor},   {4, hud.cardBigWarnColor},
                 {5, hud.cardSmallWarnColor}, {7, hud.cardSmallWarnColor}};
    for (const auto& c : cases) {
        EXPECT_EQ(hud.CardTextColorFor(c.cards), c.color) << c.cards << " cards";
    }
}

class HUDLevelTest : public ::testing::Test {
protected:
    void TearDown() override { GameManager::modeData.reset(); }
};

TEST_F(HUDLevelTest, NamesTheMarathonLevelOrTheQuickRaceWhenAsked) {
    HUD hud;
    auto marathon = std::make_unique<MarathonData>();
    marathon->level = 3;
    // The global owns the mode from here on; assigning the next one destroys it, so the marathon
    // pointer must not be used again.
    GameManager::modeData = std::move(marathon);
    EXPECT_EQ(hud.LevelText(), "Level 3");

    GameManager::modeData = std::make_unique<QuickRaceData>();
    EXPECT_EQ(hud.LevelText(), "");
    hud.alwaysShowModeName = true;
    EXPECT_EQ(hud.LevelText(), "Quick Race");

    GameManager::modeData.reset();
    EXPECT_EQ(hud.LevelText(), "Quick Race") << "no mode follows the quick-race rule";
    hud.alwaysShowModeName = false;
    EXPECT_EQ(hud.LevelText(), "");
}

}  // namespace
}  // namespace orbrace
