/*
 * Checks a frame-rate readout that averages over half a second of game time, then writes text and
 * picks a colour by range. Colour choice is tested on a bare object; the rest runs in an engine
 * scene where frames of known length make the expected average exact. Because intervals are
 * counted in game time, time scale alters the shown rate and 0 stops updates, so the fixture
 * restores it after each test.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"
#include "race_ui/FPSHUD.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

struct RangeCase {
    float fps;
    glm::vec4 expected;
};

class FPSHUDColorTest : public ::testing::TestWithParam<RangeCase> {};

// The default ranges: below 10 red, 10 to below 20 yellow, 20 and above green.
TEST_P(FPSHUDColorTest, PicksTheRangeWhoseMinimumTheRateReaches) {
    const FPSHUD hud;
    EXPECT_EQ(hud.GetColorPerFPS(GetParam().fps), GetParam().expected) << GetParam().fps;
}

// Values on both sides of a border show that a minimum belongs to its own range: 9.99 is red and
// 10 is yellow. A negative rate still gets red.
INSTANTIATE_TEST_SUITE_P(
    Defaults, FPSHUDColorTest,
    ::testing::Values(RangeCase{-5.0f, FPSHUD::RED}, RangeCase{0.0f, FPSHUD::RED},
                      RangeCase{9.99f, FPSHUD::RED}, RangeCase{10.0f, FPSHUD::YELLOW},
                      RangeCase{19.99f, FPSHUD::YELLOW}, RangeCase{20.0f, FPSHUD::GREEN},
                      RangeCase{240.0f, FPSHUD::GREEN}));

class FPSHUDTest : public ::testing::Test {
protected:
    void SetUp() override { scene = &t.EmptyScene(); }
    FPSHUD& MakeHud(bool withText = true) {
        GameObject& object = scene->CreateObject("FPS");
        // The Text is added first so that it is already on the object when the readout starts.
        // Without it, the text pointer stays null and must not be used.
        if (withText) {
            text = &object.AddComponent<Text>();
        }
        return object.AddComponent<FPSHUD>();
    }
    void TearDown() override { Time::SetTimeScale(1.0f); }

    test::TestEngine t;
    Scene* scene = nullptr;
    Text* text = nullptr;
};

struct SteadyCase {
    double frameSeconds;
    float timeScale;
    const char* shown;
    glm::vec4 color;
};

class FPSHUDSteadyTest : public FPSHUDTest, public ::testing::WithParamInterface<SteadyCase> {};

TEST_P(FPSHUDSteadyTest, ShowsTheAverageOfAnIntervalInItsColour) {
    const SteadyCase& c = GetParam();
    MakeHud();
    Time::SetTimeScale(c.timeScale);
    // Two whole intervals of game time, whatever the time scale.
    const int frames = static_cast<int>(1.0 / (c.frameSeconds * c.timeScale) + 0.5) + 2;
    // One game second plus two spare frames. At 1/60 s and scale 0.5 that is 120 + 2 = 122 frames;
    // the added 0.5 rounds the division to the nearest whole number before the cast cuts it.
    t.Frames(frames, c.frameSeconds);
    EXPECT_EQ(text->GetText(), c.shown);
    EXPECT_EQ(text->Color(), c.color);
}

// The shown rate is the real rate times the time scale, so 60 frames per second at half speed read
// 30.00, and 16 read 8.00, which falls into red.
INSTANTIATE_TEST_SUITE_P(Rates, FPSHUDSteadyTest,
                         ::testing::Values(SteadyCase{1.0 / 60.0, 1.0f, "60.00 FPS", FPSHUD::GREEN},
                                           SteadyCase{1.0 / 15.0, 1.0f, "15.00 FPS",
                                                      FPSHUD::YELLOW},
                                           SteadyCase{1.0 / 60.0, 0.5f, "30.00 FPS", FPSHUD::GREEN},
                                           SteadyCase{1.0 / 16.0, 0.5f, "8.00 FPS", FPSHUD::RED}));

TEST_F(FPSHUDTest, RefreshesOncePerIntervalAndStandsStillWhileFrozen) {
    MakeHud();
    // 29 frames are 0.483 s and 31 are 0.517 s, so the two checks sit on either side of the
    // half-second mark.
    t.Frames(29);
    EXPECT_EQ(text->GetText(), "") << "the first half second is not over yet";
    t.Frames(2);
    EXPECT_EQ(text->GetText(), "60.00 FPS");
    // Blanking the label makes a later refresh visible, since a steady rate would write the same
    // text again.
    text->SetText("");
    Time::SetTimeScale(0.0f);
    t.Frames(120);
    EXPECT_EQ(text->GetText(), "") << "no interval passes at time scale 0";
}

TEST_F(FPSHUDTest, WithoutATextItLogsOnceAndStops) {
    Log::Capture log;
    FPSHUD& hud = MakeHud(false);
    // Sixty frames would give sixty messages if the component did not disable itself after the
    // first.
    t.Frames(60);
    EXPECT_EQ(log.Count(Log::Level::Info), 1);
    EXPECT_TRUE(log.Contains("UtilityFramesPerSecond needs a Text component!"));
    EXPECT_FALSE(hud.Enabled());
}

TEST_F(FPSHUDTest, SortsTheSceneRangesOnItsFirstFrame) {
    FPSHUD& hud = MakeHud();
    const glm::vec4 blue{0.0f, 0.0f, 1.0f, 1.0f};
    // Replaced after creation but before a frame has run, and deliberately out of order. 60
    // reaches all three minimums, so blue wins only if the highest one reached is chosen.
    hud.colorRanges = {{30.0f, FPSHUD::GREEN}, {0.0f, FPSHUD::RED}, {50.0f, blue}};
    t.Frames(31);
    EXPECT_EQ(text->Color(), blue) << "60 FPS lies in the range from 50 up";
}

}  // namespace
}  // namespace orbrace
