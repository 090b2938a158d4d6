#pragma once

#include <future>
#include <memory>
#include <string_view>

#include "platform/audio/AudioBackend.h"
#include "platform/core/EngineSystem.h"
#include "platform/i18n/Translation.h"

namespace orbrace {

// The engine's sound service: owns the backend and the global volume and mute.
class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    // A backend still being opened (the sound device takes a tenth of a second or more to
    // answer): the first use of Backend() waits for it, so the window can show its first
    // picture meanwhile. Nothing can have played before that, so nothing is lost.
    explicit AudioSystem(std::future<std::unique_ptr<AudioBackend>> opening);
    ~AudioSystem() override;

    // The running engine's audio service, or nullptr when it has none.
    static AudioSystem* Find();

    AudioBackend& Backend() { return Opened(); }
    const AudioBackend& Backend() const { return Opened(); }

    // The preference-store key of the mute, which the M key keeps for the next start as the
    // settings screen does.
    static constexpr std::string_view MUTE_PREFERENCE_KEY = "Settings.Mute";
    // What the M key shows on the screen.
    static constexpr const char* SOUND_OFF_NOTICE = TextKey("Sound off");
    static constexpr const char* SOUND_ON_NOTICE = TextKey("Sound on");

    void SetMuted(bool muted);
    bool Muted() const { return muted_; }
    // 0..1 (the command line's volume 0..100 divided by 100).
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume_; }
    // 0..1 each, applied by the sources of music and of sound effects.
    void SetMusicVolume(float volume);
    float MusicVolume() const { return musicVolume_; }
    void SetEffectsVolume(float volume);
    float EffectsVolume() const { return effectsVolume_; }

    // Advances the backend before the frame's components run, so a sound started during a
    // frame has its first frame of time counted on the next one.
    void PollInput() override;

private:
    void ApplyGain();
    // The backend, once its opening has finished (waiting for it if need be).
    AudioBackend& Opened() const;
    bool StillOpening() const;

    // Mutable: waiting for the opening does not change what the service is.
    mutable std::future<std::unique_ptr<AudioBackend>> opening_;
    mutable std::unique_ptr<AudioBackend> backend_;
    bool muted_ = false;
    float masterVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace orbrace
