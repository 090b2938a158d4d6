/*
 * Checks how AudioSource components drive voices on the null backend, where sound moves on with
 * the frames a test runs instead of with a device. The fixture builds an engine with an empty
 * scene; its tests make sources, step frames, then read back the component's state and, in some
 * cases, the backend's voices and volumes. The AudioSystemGain tests need no scene: they build an
 * AudioSystem directly, from a ready backend or from a future, and look at the global gain.
 */
#include <future>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

// A clip known only by its header: the null backend never reads the file.
AudioClipRef Clip(double seconds, const std::string& name = "clip") {
    // The length is a count of samples, cut to a whole number: 0.5 s gives 11025.
    return std::make_shared<AudioClip>(name, name + ".wav", 22050, 1,
                                       static_cast<int64_t>(seconds * 22050));
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : scene(t.EmptyScene()) {}
    // The time scale is global, so a test that changed it would otherwise pass its value on to the
    // next test in the process.
    ~AudioSourceTest() override { Time::SetTimeScale(1.0f); }

    // Each call makes a new object, so one test can hold several sources, all of them named
    // Speaker.
    AudioSource& Source(AudioClipRef clip, bool loop = false) {
        auto& source = scene.CreateObject("Speaker").AddComponent<AudioSource>();
        source.clip = std::move(clip);
        source.loop = loop;
        return source;
    }
    // A cast to a reference throws std::bad_cast when the engine runs on another backend, so a
    // wrong setup shows up at once.
    NullAudioBackend& Backend() {
        return dynamic_cast<NullAudioBackend&>(t.engine.GetSystem<AudioSystem>()->Backend());
    }

    // Must stay declared before scene: members are built in this order, and scene is bound to what
    // t returns.
    test::TestEngine t;
    Scene& scene;
};

// Frames of 1/60 s: a 0.5 s clip lasts 30 frames; checks keep two frames off the edge.
TEST_F(AudioSourceTest, ClipPlaysForItsLengthThenStops) {
    AudioSource& source = Source(Clip(0.5));
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    t.Frames(28);
    EXPECT_TRUE(source.IsPlaying());
    t.Frames(4);
    EXPECT_FALSE(source.IsPlaying());
    // The finished voice must also be gone from the backend, not just reported as silent.
    EXPECT_EQ(Backend().LiveVoices(), 0u);
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlaying) {
    AudioSource& source = Source(Clip(0.5), true);
    source.Play();
    // 200 frames are 3.33 s, more than six lengths of the clip.
    t.Frames(200);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayResumes) {
    AudioSource& source = Source(Clip(0.5));
    source.Play();
    t.Frames(15);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    // Four clip lengths go by, so a position that moved on during the pause would be past the end.
    t.Frames(120);
    // Play on a paused source resumes it: 15 frames remain, not 30.
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    t.Frames(13);
    EXPECT_TRUE(source.IsPlaying());
    // 15 frames before the pause and 17 after it make 32, two past the clip's 30.
    t.Frames(4);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, UnPauseOnlyResumesAPausedSource) {
    AudioSource& source = Source(Clip(0.5));
    // Nothing has been played yet, so there is nothing to resume: UnPause must not act as Play.
    source.UnPause();
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    source.Pause();
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayWhilePlayingStartsAgain) {
    AudioSource& source = Source(Clip(0.5));
    source.Play();
    t.Frames(20);
    source.Play();
    t.Frames(25);  // 45 frames since the first start, 25 since the second
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, StopAndDeactivationEndTheSound) {
    AudioSource& stopped = Source(Clip(2.0), true);
    stopped.Play();
    stopped.Stop();
    EXPECT_FALSE(stopped.IsPlaying());
    // Stop gives up the position, unlike Pause, so UnPause finds nothing to resume.
    stopped.UnPause();
    EXPECT_FALSE(stopped.IsPlaying());

    AudioSource& hidden = Source(Clip(2.0), true);
    hidden.Play();
    hidden.GetGameObject().SetActive(false);
    EXPECT_FALSE(hidden.IsPlaying());
    // Covers both sources. Their clips loop, so a voice left behind would not end by itself.
    EXPECT_EQ(Backend().LiveVoices(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheSourceStartsRunning) {
    GameObject& speaker = scene.CreateObject("Speaker");
    // Inactive while it is set up, so the component does not start running before clip and
    // playOnAwake have their values.
    speaker.SetActive(false);
    auto& source = speaker.AddComponent<AudioSource>();
    source.clip = Clip(1.0);
    source.playOnAwake = true;
    EXPECT_FALSE(source.IsPlaying());
    speaker.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
}

// Sound follows the real clock, like the device: a frozen game (time scale 0) does not
// hold it; the race pauses its music explicitly.
TEST_F(AudioSourceTest, TimeScaleZeroDoesNotHoldSound) {
    AudioSource& source = Source(Clip(0.5));
    Time::SetTimeScale(0.0f);
    source.Play();
    t.Frames(32);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, OneMusicAtATime) {
    AudioSource& menu = Source(Clip(30.0, "menu"), true);
    AudioSource& race = Source(Clip(30.0, "race"), true);
    AudioSource& effect = Source(Clip(30.0, "wind"));  // long but not looping: an effect
    menu.Play();
    effect.Play();
    // Menu and race are both long and looping, which makes them music, so starting the second ends
    // the first.
    race.Play();
    EXPECT_FALSE(menu.IsPlaying());
    EXPECT_TRUE(race.IsPlaying());
    EXPECT_TRUE(effect.IsPlaying());
}

TEST_F(AudioSourceTest, SourceWithoutClipStaysSilentAndSaysSo) {
    AudioSource& source = Source(nullptr);
    Log::Capture log;
    source.Play();
    // The second Play and the frames after it must not repeat the warning, which names the object
    // so that it can be found.
    source.Play();
    t.Frames(2);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(log.Count(Log::Level::Warning), 1);
    EXPECT_TRUE(log.Contains("Speaker"));
}

TEST_F(AudioSourceTest, PitchChangesHowLongAClipPlays) {
    AudioSource& source = Source(Clip(1.0));
    source.pitch = 2.0f;  // 1 s of samples in 0.5 s
    source.Play();
    // At pitch 2, 28 frames use up 0.93 s of the clip and 32 frames 1.07 s, one on each side of
    // its end.
    t.Frames(28);
    EXPECT_TRUE(source.IsPlaying());
    t.Frames(4);
    EXPECT_FALSE(source.IsPlaying());
}

// A fade writes the volume field every frame; the voice follows at the end of the frame.
TEST_F(AudioSourceTest, VolumeAndMuteReachThePlayingVoice) {
    AudioSource& source = Source(Clip(5.0));
    source.volume = 0.8f;
    source.Play();
    // The volume set before Play is there at once, with no frame in between; later changes need
    // one.
    EXPECT_FLOAT_EQ(Backend().Volume(source.Voice()), 0.8f);
    source.volume = 0.25f;
    t.Frame();
    EXPECT_FLOAT_EQ(Backend().Volume(source.Voice()), 0.25f);
    // Mute only takes the voice's volume to 0. The voice runs on and the volume field keeps 0.25,
    // which returns after unmuting.
    source.mute = true;
    t.Frame();
    EXPECT_FLOAT_EQ(Backend().Volume(source.Voice()), 0.0f);
    EXPECT_TRUE(source.IsPlaying());
    source.mute = false;
    t.Frame();
    EXPECT_FLOAT_EQ(Backend().Volume(source.Voice()), 0.25f);
}

TEST(AudioSystemGain, MasterVolumeAndMuteScaleEverything) {
    AudioSystem audio(std::make_unique<NullAudioBackend>());
    auto& backend = dynamic_cast<NullAudioBackend&>(audio.Backend());
    EXPECT_FLOAT_EQ(backend.GlobalGain(), 1.0f);
    audio.SetMasterVolume(0.4f);
    EXPECT_FLOAT_EQ(backend.GlobalGain(), 0.4f);
    audio.SetMuted(true);
    EXPECT_TRUE(audio.Muted());
    EXPECT_FLOAT_EQ(backend.GlobalGain(), 0.0f);
    // While muted, a new volume is only remembered: the gain stays 0 until SetMuted(false) brings
    // out 0.7.
    audio.SetMasterVolume(0.7f);
    EXPECT_FLOAT_EQ(backend.GlobalGain(), 0.0f);
    audio.SetMuted(false);
    EXPECT_FLOAT_EQ(backend.GlobalGain(), 0.7f);
    // Values above 1 are cut to 1.
    audio.SetMasterVolume(3.0f);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1.0f);
}

// The device opens on a thread of its own: what was set meanwhile reaches it once it is open,
// and the first use of the backend waits for it.
TEST(AudioSystemGain, ADeviceStillOpeningGetsTheVolumeAndMuteSetMeanwhile) {
    struct Case {
        bool muted;
        float volume;
        float gain;
    };
    const Case cases[] = {{false, 0.3f, 0.3f}, {true, 0.8f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.muted ? "muted" : "not muted");
        std::promise<std::unique_ptr<AudioBackend>> device;
        AudioSystem audio(device.get_future());
        // The promise is still empty and no thread is there to fill it, so these two setters must
        // not wait for the device: the test would hang here.
        audio.SetMasterVolume(c.volume);
        audio.SetMuted(c.muted);
        std::thread opener([&device] { device.set_value(std::make_unique<NullAudioBackend>()); });
        // Blocks until the opener has delivered the backend, which by then must already have the
        // gain for the volume and mute set above.
        auto& backend = dynamic_cast<NullAudioBackend&>(audio.Backend());
        // The thread uses device by reference and must be joined before both go out of scope;
        // destroying a joinable std::thread ends the program.
        opener.join();
        EXPECT_FLOAT_EQ(backend.GlobalGain(), c.gain);
        const VoiceId voice = backend.Play(Clip(1.0), VoiceSettings{});
        EXPECT_TRUE(audio.Backend().IsPlaying(voice));
        // With the device open, mute acts at once: the first case goes from 0.3 to 0, the second
        // from 0 to 0.8.
        audio.SetMuted(!c.muted);
        EXPECT_FLOAT_EQ(backend.GlobalGain(), c.muted ? c.volume : 0.0f);
    }
}

}  // namespace
}  // namespace orbrace
