/*
 * Drives the local advertising service in a headless engine and compares the exact order of events
 * its listener hears. Each test follows the same path: initialize, step frames until the answer is
 * due, load, step again, show. The first tests cover the modes, the latencies and the refused
 * requests; the HouseAdvertTest fixture starts from an advert already on screen and covers
 * playback, skipping and outside destruction. Time passes only through stepped frames, so a wait
 * that is too short shows up as a missing event.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdvertTestEngine.h"
#include "platform/ads/HouseAdvert.h"
#include "platform/ads/RecordingListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasTraversal.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace orbrace::test {
namespace {

using Mode = LocalAdvertisingService::Mode;
using Events = std::vector<std::string>;

// Length of assets/raw/Videos/HouseAdvert.mp4 (tools/advert: 360 frames at 30 fps).
constexpr double ADVERT_SECONDS = 12.0;

// Initialize, wait, load, wait, show, in the mode ORBRACE_ADS names.
Events RunThrough(const std::string& mode) {
    // The mode is read while the engine is built, so each run needs an engine of its own. The
    // waits of 0.3 s and 0.6 s must stay longer than the service's initialize and load latencies,
    // or the next request would come too early and change the events.
    AdvertTestEngine t(mode);
    auto listener = std::make_shared<RecordingListener>();
    t.service->Initialize("orbrace-test", false, listener);
    t.Seconds(0.3);
    t.service->Load("video");
    t.Seconds(0.6);
    t.service->Show("video");
    t.Seconds(0.1);
    return listener->events;
}

// Every request gets an answer even after an earlier one failed: with fail-init, the load and the
// show that follow each report their own failure. The table therefore has three events in every
// row.
TEST(LocalAdvertisingService, EverySettingTakesItsBranch) {
    struct Case {
        std::string mode;
        Events events;
    };
    const Case cases[] = {
        {"", {"initialized", "loaded video", "started video"}},
        {"unsupported",
         {"initialization failed NotSupported", "load failed video InitializeFailed",
          "show failed video NotInitialized"}},
        {"fail-init",
         {"initialization failed InternalError", "load failed video InitializeFailed",
          "show failed video NotInitialized"}},
        {"fail-load", {"initialized", "load failed video NoFill", "show failed video NotReady"}},
        {"fail-show", {"initialized", "loaded video", "show failed video InternalError"}},
    };
    // The name of the mode is added to the message because the event lists alone do not tell which
    // row failed.
    for (const Case& c : cases) {
        EXPECT_EQ(RunThrough(c.mode), c.events) << "ORBRACE_ADS=" << c.mode;
    }
}

TEST(LocalAdvertisingService, ModesByName) {
    EXPECT_EQ(LocalAdvertisingService::ParseMode(""), Mode::Normal);
    EXPECT_EQ(LocalAdvertisingService::ParseMode("fail-show"), Mode::FailShow);
    EXPECT_EQ(LocalAdvertisingService::ParseMode("unsupported"), Mode::Unsupported);
    // Captures the log from here on, so the warning about the unknown name can be checked. Such a
    // name falls back to the normal mode and does not stop the engine.
    Log::Capture log;
    EXPECT_EQ(LocalAdvertisingService::ParseMode("fail-everything"), Mode::Normal);
    EXPECT_TRUE(log.Contains("ORBRACE_ADS=fail-everything is not one of"));
    // Headless engines have it too, supported unless told otherwise.
    {
        AdvertTestEngine t;
        ASSERT_NE(t.service, nullptr);
        EXPECT_TRUE(t.service->IsSupported());
    }
    // The temporary engine lives until the end of this statement, so its service is still there
    // when it is asked.
    EXPECT_FALSE(AdvertTestEngine("unsupported").service->IsSupported());
}

TEST(LocalAdvertisingService, AnswersComeAfterTheirLatencyOnRealTime) {
    AdvertTestEngine t;
    // With the scale at 0, a wait counted in scaled game time would never end; the answers below
    // prove that the service counts unscaled time.
    Time::SetTimeScale(0.0f);  // as at a race start
    auto listener = std::make_shared<RecordingListener>();
    t.service->Initialize("orbrace-test", false, listener);
    // The two waits bracket the answer: it must be absent 0.05 s before the latency is over and
    // present 0.05 s after it. The load below is checked in the same way.
    t.Seconds(LocalAdvertisingService::INITIALIZE_SECONDS - 0.05);
    EXPECT_TRUE(listener->events.empty());
    t.Seconds(0.1);
    EXPECT_EQ(listener->events, (Events{"initialized"}));
    t.service->Load("video");
    t.Seconds(LocalAdvertisingService::LOAD_SECONDS - 0.05);
    EXPECT_EQ(listener->events.size(), 1u);
    t.Seconds(0.1);
    EXPECT_EQ(listener->events.back(), "loaded video");
    // The scale is set through a static call and not on this engine, so it is put back before the
    // test ends.
    Time::SetTimeScale(1.0f);
}

TEST(LocalAdvertisingService, RefusesWhatItCannotDo) {
    AdvertTestEngine t;
    auto listener = std::make_shared<RecordingListener>();
    // An empty id is refused, but that does not block the service: the second call, with a valid
    // id, succeeds.
    t.service->Initialize("", false, listener);
    t.Seconds(0.3);
    t.service->Initialize("orbrace-test", false, listener);
    t.Seconds(0.3);
    t.service->Load("banner");
    t.service->Show("video");  // nothing loaded yet
    t.service->Load("video");
    t.Seconds(0.6);
    t.service->Show("video");
    // No frame is stepped after this call, so the refusal must reach the listener before Show
    // returns. The first show's "started video" is not in the list below because that event needs
    // a later frame.
    t.service->Show("video");  // while the first is on screen
    EXPECT_EQ(listener->events,
              (Events{"initialization failed InvalidArgument", "initialized",
                      "load failed banner InvalidArgument", "show failed video NotReady",
                      "loaded video", "show failed video AlreadyShowing"}));
    // A missing video file fails the load and names the file to the listener, whose log
    // line it is (the game's caller logs it once; the service adds none of its own).
    auto& missing = t.engine->engine.AddSystem(
        std::make_unique<LocalAdvertisingService>(Mode::Normal, "Videos/Missing.mp4"));
    // A second listener keeps the events of this service apart from those of the first, whose
    // advert is still showing in the same engine.
    auto other = std::make_shared<RecordingListener>();
    Log::Capture log;
    missing.Initialize("orbrace-test", false, other);
    t.Seconds(0.3);
    missing.Load("video");
    t.Seconds(0.6);
    EXPECT_EQ(other->events, (Events{"initialized", "load failed video InternalError"}));
    // Checked with ASSERT because the next line reads the first element.
    ASSERT_EQ(other->failureMessages.size(), 1u);
    EXPECT_NE(other->failureMessages[0].find("Videos/Missing.mp4"), std::string::npos)
        << other->failureMessages[0];
    EXPECT_EQ(log.Count(Log::Level::Warning) + log.Count(Log::Level::Error), 0) << log.Text();
}

// A loaded advert shown from an initialized service.
class HouseAdvertTest : public ::testing::Test {
protected:
    // Brings each test to an advert that has just started. The events are cleared before the show,
    // so the lists in the tests begin with "started video"; the single frame at the end lets that
    // event arrive.
    void SetUp() override {
        t.service->Initialize("orbrace-test", false, listener);
        t.Seconds(0.3);
        t.service->Load("video");
        t.Seconds(0.6);
        listener->events.clear();
        t.service->Show("video");
        t.engine->Frame();
    }
    // Looks the hint up afresh at each call, since it belongs to the advert's object and goes away
    // with it. Gives null when no advert is showing or it has no such child; a hint that exists
    // but is inactive is still found.
    GameObject* SkipHint() const {
        HouseAdvert* advert = t.service->CurrentAdvert();
        Transform* skip = advert ? advert->GetGameObject().GetTransform().Find("Skip") : nullptr;
        return skip ? &skip->GetGameObject() : nullptr;
    }

    // Built before SetUp runs, so the engine and its service already exist there.
    AdvertTestEngine t;
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
};

TEST_F(HouseAdvertTest, CoversTheScreenAndPlaysToItsEnd) {
    ASSERT_EQ(listener->events, (Events{"started video"}));
    // The canvas drawn on top is expected last in this list, hence the use of back().
    const auto canvases = CanvasTraversal::ActiveCanvases();
    ASSERT_FALSE(canvases.empty());
    Canvas& top = *canvases.back();
    EXPECT_EQ(&top.GetGameObject(), &t.service->CurrentAdvert()->GetGameObject());
    // Something black over the whole screen takes every press.
    const Image* backdrop =
        top.GetGameObject().GetTransform().Find("Backdrop")->GetGameObject().GetComponent<Image>();
    // The press is caught by the image's raycast target, and equal sizes show that no edge of the
    // screen is left uncovered.
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->RaycastTarget());
    EXPECT_EQ(backdrop->GetRectTransform()->Size(), top.Size());
    // The picture keeps the video's 16:9 shape.
    const glm::vec2 picture = top.GetGameObject()
                                  .GetTransform()
                                  .Find("Picture")
                                  ->GetGameObject()
                                  .GetComponent<Image>()
                                  ->GetRectTransform()
                                  ->Size();
    EXPECT_NEAR(picture.x / picture.y, 16.0f / 9.0f, 1e-3f);

    // Checks both sides of the end: at about 11.5 s of the 12 s the advert still plays, and at
    // about 12.5 s it has completed by itself.
    t.Seconds(ADVERT_SECONDS - 0.5);
    EXPECT_TRUE(t.service->IsShowing());
    t.Seconds(1.0);
    EXPECT_EQ(listener->events, (Events{"started video", "completed video Completed"}));
    EXPECT_FALSE(t.service->IsShowing());
    // One more frame is stepped before the search, so the advert's object has to be gone from the
    // scene only by then.
    t.engine->Frame();
    EXPECT_TRUE(t.engine->engine.Scenes().FindObjectsOfType<HouseAdvert>().empty());
}

// Each kind of press is tried twice in one show: at about 4.8 s, where it must do nothing, and at
// about 5.1 s, where it must end the show. The early press must not be remembered and take effect
// once the limit is passed.
TEST_F(HouseAdvertTest, SkipsOnlyAfterFiveSecondsByClickEscapeOrGamepad) {
    struct Press {
        const char* name;
        // Takes the number of the frame on which the press happens, as the script is written ahead
        // of the frames that play it.
        std::function<void(ScriptedInput&, long frame)> press;
    };
    const Press presses[] = {
        {"click",
         [](ScriptedInput& s, long f) {
             s.At(f).Click({640.0f, 360.0f});
         }},
        {"Escape", [](ScriptedInput& s, long f) { s.At(f).TapKey(KeyCode::Escape); }},
        {"gamepad",
         [](ScriptedInput& s, long f) {
             // The button is released one frame later, so that the second try is a new press and
             // not one long hold.
             s.At(f).PressJoystickButton(7, 1).At(f + 1).ReleaseJoystickButton(7, 1);
         }},
    };
    t.script->ConnectJoystick(7);
    for (const Press& p : presses) {
        // The first kind of press uses the advert that SetUp started. The later ones find the show
        // ended by the skip before them, so they load and show again.
        if (!t.service->IsShowing()) {
            t.service->Load("video");
            t.Seconds(0.6);
            listener->events.clear();
            t.service->Show("video");
            t.engine->Frame();
        }
        // Pressed just before 5 s of playback: nothing; the hint is not there either.
        t.Seconds(4.8);
        // Placed on the very next frame to be polled, so the 0.1 s stepped afterwards includes it.
        p.press(*t.script, t.NextFrame());
        t.Seconds(0.1);
        EXPECT_TRUE(t.service->IsShowing()) << p.name;
        ASSERT_NE(SkipHint(), nullptr);
        EXPECT_FALSE(SkipHint()->ActiveSelf()) << p.name;
        t.Seconds(0.2);
        ASSERT_NE(SkipHint(), nullptr);
        EXPECT_TRUE(SkipHint()->ActiveSelf()) << p.name;
        EXPECT_EQ(SkipHint()->GetComponent<Text>()->GetText(), "Skip");
        p.press(*t.script, t.NextFrame());
        t.Seconds(0.1);
        EXPECT_FALSE(t.service->IsShowing()) << p.name;
        EXPECT_EQ(listener->events, (Events{"started video", "completed video Skipped"})) << p.name;
    }
}

TEST_F(HouseAdvertTest, AnAdvertDestroyedByOthersStillEndsItsShow) {
    // Removes the advert without going through the service. The service must still report an end,
    // with the state Unknown, or whoever waits for the show to finish would wait for ever.
    Destroy(&t.service->CurrentAdvert()->GetGameObject());
    t.Seconds(0.1);
    EXPECT_EQ(listener->events, (Events{"started video", "completed video Unknown"}));
    EXPECT_FALSE(t.service->IsShowing());
}

}  // namespace
}  // namespace orbrace::test
