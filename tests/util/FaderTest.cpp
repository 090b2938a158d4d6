/*
 * Runs a mask's fader frame by frame and checks its fades, the direct mask settings and what
 * cancelling does to a fade's callback and to a routine waiting on it. The tests get their fader
 * from MakeFader, advance the engine with t.Frame or t.Frames and then read the fader's state and
 * the image's colour. Frame counts stand for time: 15 frames are a quarter of a second, so a 0.5 s
 * fade takes about 30.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/routine/Routines.h"
#include "platform/ui/Image.h"
#include "support/TestEngine.h"
#include "util/Fader.h"

namespace orbrace {
namespace {

class FaderTest : public ::testing::Test {
protected:
    // A mask object whose fader wakes with `fadeInOnStart` as given.
    Fader& MakeFader(bool fadeInOnStart) {
        Scene& scene = t.EmptyScene();
        GameObject& object = scene.CreateObject("Mask");
        // Inactive while it is put together, so that the start flag and the durations are already
        // set when SetActive(true) wakes the fader.
        object.SetActive(false);
        image = &object.AddComponent<Image>();
        Fader& fader = object.AddComponent<Fader>();
        fader.fadeInOnStart = fadeInOnStart;
        fader.inDuration = 0.5f;
        fader.outDuration = 0.5f;
        object.SetActive(true);
        return fader;
    }
    // The time scale is global: without this reset the zero set by the frozen-game test would
    // carry over into later tests.
    void TearDown() override { Time::SetTimeScale(1.0f); }

    test::TestEngine t;
    Image* image = nullptr;
};

Routine AwaitFade(TweenHandle fade, bool* released) {
    co_await Wait::ForTween(fade);
    *released = true;
}

TEST_F(FaderTest, StartsBlackAndFadesInOnItsFirstFrame) {
    Fader& fader = MakeFader(true);
    EXPECT_TRUE(fader.Faded());
    EXPECT_TRUE(fader.ImageActive());
    t.Frames(15);  // a quarter of a second
    EXPECT_TRUE(fader.InProgress());
    EXPECT_GT(image->Color().a, 0.3f);
    EXPECT_LT(image->Color().a, 0.7f);
    // 35 frames in all, about 0.58 s, which is past the 0.5 s fade.
    t.Frames(20);
    EXPECT_FALSE(fader.ImageActive()) << "a finished fade-in hides the mask";
    EXPECT_EQ(image->Color(), Fader::CLEAR);
}

TEST_F(FaderTest, WithoutFadeInOnStartTheMaskIsClearAndHiddenFromTheFirstFrame) {
    Fader& fader = MakeFader(false);
    t.Frame();
    EXPECT_FALSE(fader.ImageActive());
    EXPECT_FALSE(fader.InProgress());
    EXPECT_EQ(image->Color(), Fader::CLEAR);
}

TEST_F(FaderTest, FadeInCancelsARunningFadeOutWithoutItsCallbackAndReleasesItsWaiter) {
    Fader& fader = MakeFader(false);
    int fadeOutCalls = 0;
    int fadeInCalls = 0;
    bool released = false;
    TweenHandle fadeOut = fader.FadeOut([&] { ++fadeOutCalls; });
    StartRoutine(*image, AwaitFade(fadeOut, &released));
    t.Frames(10);
    ASSERT_TRUE(fader.InProgress());

    fader.FadeIn([&] { ++fadeInCalls; });
    EXPECT_TRUE(fader.Faded()) << "a fade-in starts from black";
    t.Frame();
    EXPECT_TRUE(released) << "the routine waiting for the cancelled fade goes on";
    // Longer than a whole fade, so a fade-out callback that had survived the cancelling would have
    // run by now.
    t.Frames(40);
    EXPECT_EQ(fadeOutCalls, 0);
    EXPECT_EQ(fadeInCalls, 1);
    EXPECT_FALSE(fader.ImageActive());
}

TEST_F(FaderTest, SettingTheMaskCancelsAFadeAndShowsItOnlyWhenNotClear) {
    Fader& fader = MakeFader(false);
    int calls = 0;
    fader.FadeOut([&] { ++calls; });
    t.Frames(5);
    fader.SetMaskAsClear();
    EXPECT_FALSE(fader.ImageActive());
    t.Frames(40);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(image->Color(), Fader::CLEAR) << "the cancelled fade no longer moves the mask";
    fader.SetMaskAsBlack();
    EXPECT_TRUE(fader.ImageActive());
    EXPECT_TRUE(fader.Faded());
}

TEST_F(FaderTest, FadeOutCompletesOnRealTimeWhileTheGameIsFrozen) {
    Fader& fader = MakeFader(false);
    Time::SetTimeScale(0.0f);
    int calls = 0;
    fader.FadeOut([&] { ++calls; });
    // 29 frames are about 0.48 s, just short of the end; the two after them reach about 0.52 s.
    t.Frames(29);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(fader.InProgress());
    t.Frames(2);
    EXPECT_EQ(calls, 1) << "0.5 s of real time";
    EXPECT_TRUE(fader.Faded());
    EXPECT_TRUE(fader.ImageActive()) << "a finished fade-out keeps the mask black";
}

}  // namespace
}  // namespace orbrace
