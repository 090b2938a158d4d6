/*
 * Runs the SDL audio backend without real hardware by choosing SDL's audio driver through the
 * environment. An AudioDriver at the top of each test sets the variable before any audio is
 * created and, being destroyed last, puts the old value back after the backend or engine is gone.
 * The tests start, pause, replace and stop voices, play a file that does not exist, and check the
 * fallback to the null backend.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/sdl/SdlAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

// Chooses SDL's audio driver for one test: "dummy" is a device that plays into nothing,
// an unknown name is a machine without a device.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        // Copied into a string, because the pointer from getenv may no longer be valid after
        // setenv.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            previous_ = old;
        }
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    // An empty optional means the variable was not set, so it is removed again rather than set to
    // an empty text.
    ~AudioDriver() {
        if (previous_) {
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
    // A copy would restore the variable a second time, perhaps in the middle of a later test.
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

private:
    std::optional<std::string> previous_;
};

// A clip that fails to load marks the test as failed but does not end it; the caller then gets
// null.
AudioClipRef GameClip(const char* name) {
    auto clip = AudioClip::FromFile(test::GameAssets() / name, name);
    EXPECT_TRUE(clip) << clip.ErrorMessage();
    return clip ? clip.Value() : nullptr;
}

// Looping voices, so nothing here depends on how fast the dummy device consumes samples.
TEST(SdlAudioBackend, TracksEffectAndMusicVoicesOnTheDevice) {
    AudioDriver driver("dummy");
    auto backend = SdlAudioBackend::Create();
    ASSERT_TRUE(backend) << backend.ErrorMessage();
    AudioBackend& audio = *backend.Value();

    VoiceSettings effect;
    effect.loop = true;
    const VoiceId squirt = audio.Play(GameClip("audio/WaterSquirt.wav"), effect);
    effect.pitch = 1.5f;
    const VoiceId faster = audio.Play(GameClip("audio/WaterSquirt.wav"), effect);
    VoiceSettings music;
    music.loop = true;
    music.music = true;
    const VoiceId menu = audio.Play(GameClip("audio/MenuMusic.wav"), music);
    // 0 is the id that stands for no voice. The checks below need real ids, hence ASSERT.
    ASSERT_NE(squirt, 0u);
    ASSERT_NE(faster, 0u);
    ASSERT_NE(menu, 0u);
    EXPECT_TRUE(audio.IsPlaying(squirt));
    EXPECT_TRUE(audio.IsPlaying(faster));
    EXPECT_TRUE(audio.IsPlaying(menu));

    // A paused voice does not count as playing, yet it keeps its id and can go on.
    audio.SetPaused(menu, true);
    EXPECT_FALSE(audio.IsPlaying(menu));
    EXPECT_TRUE(audio.IsPaused(menu));
    audio.SetPaused(menu, false);
    EXPECT_TRUE(audio.IsPlaying(menu));

    // A second music replaces the first, as the mixer has one music stream.
    const VoiceId race = audio.Play(GameClip("audio/RaceMusic.wav"), music);
    EXPECT_FALSE(audio.IsPlaying(menu));
    EXPECT_TRUE(audio.IsPlaying(race));

    audio.Stop(squirt);
    EXPECT_FALSE(audio.IsPlaying(squirt));
    // Both effect voices play the same file, so stopping by id must leave the other one alone.
    EXPECT_TRUE(audio.IsPlaying(faster));
    audio.Update(0.016);
    EXPECT_TRUE(audio.IsPlaying(faster));
}

TEST(SdlAudioBackend, UndecodableFileIsAnErrorAndNoVoice) {
    AudioDriver driver("dummy");
    auto backend = SdlAudioBackend::Create();
    ASSERT_TRUE(backend) << backend.ErrorMessage();
    Log::Capture log;
    // The header is made by hand, so nothing touches the file until Play tries to open it.
    auto missing = std::make_shared<AudioClip>("gone", "/nonexistent/gone.wav", 22050, 1, 100);
    EXPECT_EQ(backend.Value()->Play(missing, VoiceSettings{}), 0u);
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
}

TEST(AudioInstall, WithoutADeviceTheGameRunsSilentlyOnTheNullBackend) {
    AudioDriver driver("no-such-driver");
    Engine engine(AssetPaths(test::GameAssets()), false);
    Log::Capture log;
    // A missing device is no installation error: the result is Ok, one warning is logged, and the
    // 40 percent still arrives as a master volume of 0.4.
    ASSERT_TRUE(InstallAudio(engine, /*headless=*/false, /*volumePercent=*/40).Ok());
    auto* audio = engine.GetSystem<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->Backend().Name(), "null");
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.4f);
    EXPECT_EQ(log.Count(Log::Level::Warning), 1);
    EXPECT_TRUE(log.Contains("No audio device"));
}

}  // namespace
}  // namespace orbrace
