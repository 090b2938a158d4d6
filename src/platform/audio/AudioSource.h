#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace orbrace {

// Plays a clip through the engine's audio service. Sound runs on the real clock. A looping
// clip of at least MUSIC_SECONDS plays on the music stream (one at a time).
class AudioSource : public Component {
public:
    static constexpr double MUSIC_SECONDS = 10.0;

    static void Reflect(TypeBuilder<AudioSource>& t);

    // Starts the clip from its beginning; a paused source resumes instead.
    void Play();
    void Pause();
    // Resumes a paused source; does nothing otherwise.
    void UnPause();
    void Stop();
    // False while paused and once a non-looping clip has ended.
    bool IsPlaying() const;
    // The backend's voice while one was started (0 before); for tests and diagnostics.
    VoiceId Voice() const { return voice_; }

    AudioClipRef clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed factor
    bool loop = false;
    // Plays whenever the source starts running (when created, and on each re-enable).
    bool playOnAwake = false;
    bool mute = false;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    float EffectiveVolume() const;

    VoiceId voice_ = 0;
    // Plays on the music stream: the music volume applies, not the effects volume.
    bool isMusic_ = false;
    float pushedVolume_ = 1.0f;
    bool warnedNoClip_ = false;
};

}  // namespace orbrace
