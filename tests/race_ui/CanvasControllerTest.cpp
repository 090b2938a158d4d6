/*
 * Checks the race canvas built from its template: the winner text, the alert line, the dilate
 * animations of labels and the fades of canvas groups. Each fixture test gets its own engine and
 * scene and keeps pointers to the canvas, the first hand and the alert. A test changes the hand or
 * calls the canvas, steps frames, then reads what a player would see. The time scale is global and
 * some tests freeze it, so tear-down sets it back to 1.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cards/Card.h"
#include "cards/CardZone.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichTextLabel.h"
#include "race_ui/Alert.h"
#include "race_ui/CanvasController.h"
#include "race_ui/HUD.h"
#include "race_ui/PlayerSelectScreen.h"
#include "race_ui/RaceUiTemplates.h"
#include "util/Fader.h"

namespace orbrace {
namespace {

TEST(CanvasControllerText, VictoryTextNamesTheWinnerInItsColourAsHexadecimal) {
    struct Case {
        glm::vec4 color;
        const char* expected;
    };
    // Each channel becomes two hex digits of its value times 255: in the last case 0.1 gives 25.5,
    // rounded to 26 (1A), 0.2 gives 51 (33) and 0.3 gives 76.5, rounded to 77 (4D).
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f, 1.0f}, "Player <color=#FF0000>Blaze</color> won!"},
        // 127.5 rounds up; channels outside 0..1 are clamped; alpha is not written.
        {{0.5f, 1.2f, -0.3f, 0.2f}, "Player <color=#80FF00>Blaze</color> won!"},
        {{0.1f, 0.2f, 0.3f, 1.0f}, "Player <color=#1A334D>Blaze</color> won!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CanvasController::VictoryText("Blaze", c.color), c.expected);
    }
}

class CanvasControllerTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use these pointers
    // without checking them again.
    void SetUp() override {
        scene = &t.EmptyScene();
        canvas = test::PlaceTemplate(t, *scene, "RaceCanvas").GetComponent<CanvasController>();
        ASSERT_NE(canvas, nullptr);
        zone = canvas->cardZoneArray[1].Get();
        ASSERT_NE(zone, nullptr);
        alert = canvas->alert.Get();
        ASSERT_NE(alert, nullptr);
    }
    void TearDown() override { Time::SetTimeScale(1.0f); }

    // Puts `count` more valid cards into the first hand, then lets a frame pass.
    void Deal(int count) {
        // The cards go straight into the list, not through the zone's own Add, so the list's size
        // is all that tells the canvas of them. The frame at the end gives it the chance to
        // compare the count.
        for (int i = 0; i < count; ++i) {
            GameObject& object = scene->CreateObject("Card");
            zone->cardList.emplace_back(&object.AddComponent<Card>());
        }
        t.Frame();
    }
    std::string AlertText() const { return alert->GetComponent<RichTextLabel>()->GetText(); }
    // Game seconds until the shown message has hidden, and a little more.
    void WaitForTheAlertToClear() {
        // Frames are a sixtieth of a second, so this allows 6 s: enough for the longest message
        // here, 4 s, and its hide.
        ASSERT_TRUE(t.FramesUntil([&] { return !alert->DisplayingText(); }, 60 * 6));
    }

    test::TestEngine t;
    Scene* scene = nullptr;
    CanvasController* canvas = nullptr;
    CardZone* zone = nullptr;
    Alert* alert = nullptr;
};

TEST_F(CanvasControllerTest, WiresUpTheHandsAndHidesWhatBelongsToARunningRace) {
    for (int slot = 1; slot <= 4; ++slot) {
        // The reference is asserted before the lines below go through it, as an unset slot would
        // end the whole test program.
        ASSERT_TRUE(canvas->cardZoneArray[static_cast<size_t>(slot)]) << slot;
        EXPECT_EQ(canvas->cardZoneArray[static_cast<size_t>(slot)]->player, slot);
        EXPECT_FALSE(
            canvas->cardZoneArray[static_cast<size_t>(slot)]->GetGameObject().ActiveSelf());
    }
    EXPECT_FALSE(canvas->cardZoneArray[0]) << "zones are numbered from 1";
    EXPECT_EQ(canvas->NextAvailableCardZone(), zone);
    EXPECT_FALSE(canvas->playerSelectScreen->GetGameObject().ActiveSelf());
    EXPECT_FALSE(canvas->hud->GetGameObject().ActiveSelf());
    EXPECT_FALSE(canvas->pauseButtonParent->ActiveSelf());
    EXPECT_TRUE(alert->GetGameObject().ActiveSelf());
    ASSERT_TRUE(canvas->fader);
    EXPECT_TRUE(canvas->fader->ImageActive()) << "the race scene opens black and fades in";
}

TEST_F(CanvasControllerTest, HandFullAlertFiresOnlyWhenTheCountChangesToSixOrMore) {
    Deal(5);
    EXPECT_FALSE(alert->DisplayingText());
    Deal(1);
    ASSERT_TRUE(alert->DisplayingText());
    EXPECT_EQ(AlertText(), "Your hand is full.\nCards make your orb slower!");
    const float clearTime = alert->ClearTime();
    // The clear time is a moment in game time, 4 s after the message fired. The tolerance of 0.05
    // s leaves room for the frame in which it fired.
    EXPECT_NEAR(clearTime, Time::time() + 4.0f, 0.05f);

    Deal(1);  // 7 while the message shows: nothing new
    // Exact equality shows that the seventh card did not restart the message's time.
    EXPECT_EQ(alert->ClearTime(), clearTime);
    WaitForTheAlertToClear();
    EXPECT_TRUE(alert->GetGameObject().ActiveSelf()) << "the alert line stays after its hide";
    t.Frames(30);
    EXPECT_FALSE(alert->DisplayingText()) << "an unchanged full hand does not fire again";

    // Going from 7 to 6 is a fall, yet it fires: what counts is that the number changed and is
    // still six or more.
    zone->cardList.back()->Remove();  // down to 6: a change
    t.Frame();
    EXPECT_TRUE(alert->DisplayingText());
}

TEST_F(CanvasControllerTest, OfftrackAlertReplacesAShowingMessageAtOnce) {
    Deal(6);
    ASSERT_TRUE(alert->DisplayingText());
    // One second into the 4 s message. The new text must neither wait for the remaining 3 s nor
    // add to them: its clear time is 3 s from now, with a tight tolerance because no frame passes
    // between call and check.
    t.Frames(60);
    canvas->DisplayOfftrackAlert();
    EXPECT_EQ(AlertText(), "Orb is off track!");
    EXPECT_NEAR(alert->ClearTime(), Time::time() + 3.0f, 1e-4f);
}

TEST_F(CanvasControllerTest, AMessageShownWhileTheLastOneHidesStaysUntilItsOwnClearTime) {
    Deal(6);
    // Into the hide of the hand-full message.
    ASSERT_TRUE(t.FramesUntil([&] { return alert->ClearTime() == 0.0f; }, 60 * 5));
    ASSERT_TRUE(alert->DisplayingText());
    t.Frames(6);
    canvas->DisplayOfftrackAlert();
    // One second is longer than a dilate hide takes, so an old hide still running would have
    // finished by now and taken the new message with it.
    t.Frames(60);
    const MaterialRef material = alert->GetComponent<RichTextLabel>()->Material();
    EXPECT_TRUE(alert->DisplayingText()) << "the old hide's action must not end the new message";
    EXPECT_FLOAT_EQ(material->GetFloat("_FaceDilate"), 0.0f);
    EXPECT_FLOAT_EQ(material->GetColor("_FaceColor").a, 1.0f);
    t.Frames(90);  // 2.5 s of the new message's 3 s
    EXPECT_TRUE(alert->DisplayingText());
    WaitForTheAlertToClear();
}

TEST_F(CanvasControllerTest, ADisabledAlertShowsNothing) {
    // Both ways to an alert are tried, the direct call and a hand of seven, which would otherwise
    // be well over the limit.
    alert->SetEnabled(false);
    canvas->DisplayOfftrackAlert();
    Deal(7);
    EXPECT_FALSE(alert->DisplayingText());
    EXPECT_EQ(AlertText(), "");
}

TEST_F(CanvasControllerTest, DilateAnimationsRunOnRealTimeWhileTheGameIsFrozen) {
    // With game time at a standstill, any progress seen below must come from real time.
    Time::SetTimeScale(0.0f);
    RichTextLabel& text = *canvas->startText;
    canvas->ShowWithDilateAnimation(text);
    EXPECT_TRUE(text.GetGameObject().ActiveSelf());
    const MaterialRef material = text.Material();
    // The starting look is checked before any frame runs: the show has to set it within the call,
    // or the full text would flash for a frame.
    EXPECT_EQ(material->GetFloat("_FaceDilate"), -1.0f);
    EXPECT_EQ(material->GetColor("_FaceColor").a, 0.0f);
    t.Frames(24);
    EXPECT_GT(material->GetFloat("_FaceDilate"), -1.0f);
    EXPECT_NE(material->GetFloat("_FaceDilate"), 0.0f) << "halfway through the 0.8 s show";
    EXPECT_EQ(material->GetColor("_FaceColor").a, 1.0f) << "the alpha takes the first fifth";
    // 24 + 25 = 49 frames, one more than the 48 that 0.8 s takes, so the end values must be
    // reached.
    t.Frames(25);
    EXPECT_FLOAT_EQ(material->GetFloat("_FaceDilate"), 0.0f);
    EXPECT_FLOAT_EQ(material->GetColor("_OutlineColor").a, 1.0f);

    canvas->HideWithDilateAnimation(text);
    // The hide is quicker than the show: it must be over after 12 + 13 = 25 frames, about 0.42 s.
    // At 12 frames it is near its middle, before the letters begin to fade.
    t.Frames(12);
    EXPECT_EQ(material->GetColor("_FaceColor").a, 1.0f) << "letters fade only in the last fifth";
    EXPECT_TRUE(text.GetGameObject().ActiveSelf());
    t.Frames(13);
    EXPECT_FLOAT_EQ(material->GetFloat("_FaceDilate"), -1.0f);
    EXPECT_FALSE(text.GetGameObject().ActiveSelf()) << "no callback: the text's object goes";
    // The animation may only write to this label's own material. The shared one must keep its
    // dilate of 0, or labels that use the same font would shrink too.
    EXPECT_FLOAT_EQ(text.SharedMaterial()->GetFloat("_FaceDilate"), 0.0f)
        << "other labels of the font are untouched";
}

TEST_F(CanvasControllerTest, AFadeOutStartsFromFullOpacityAndAShowCancelsIt) {
    Time::SetTimeScale(0.0f);
    CanvasGroup& group = *canvas->hud->Group();
    canvas->ShowWithFadeAnimation(group);
    EXPECT_TRUE(group.GetGameObject().ActiveSelf());
    // 7 frames are about 0.12 s of a 0.25 s fade, so the group is part way. The check below 0.9
    // makes the jump to full opacity visible in the next step.
    t.Frames(7);
    ASSERT_LT(group.Alpha(), 0.9f);

    canvas->HideWithFadeAnimation(group);
    EXPECT_EQ(group.Alpha(), 1.0f) << "the hide jumps to full opacity first";
    t.Frames(7);
    EXPECT_GT(group.Alpha(), 0.0f);
    canvas->ShowWithFadeAnimation(group);
    // Half a second is twice the fade's length, so the first hide would have switched the object
    // off by now had the show not cancelled it.
    t.Frames(30);
    EXPECT_TRUE(group.GetGameObject().ActiveSelf()) << "the cancelled hide does not deactivate";
    EXPECT_EQ(group.Alpha(), 1.0f);

    canvas->HideWithFadeAnimation(group);
    // 16 frames are about 0.27 s, just past the end of the fade.
    t.Frames(16);
    EXPECT_FALSE(group.GetGameObject().ActiveSelf()) << "0.25 s later, without a callback";
}

}  // namespace
}  // namespace orbrace
