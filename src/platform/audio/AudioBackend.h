#pragma once

#include <cstdint>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace orbrace {

// One playing sound, as the backend knows it. 0 is no voice.
using VoiceId = uint64_t;

struct VoiceSettings {
    float volume = 1.0f;  // 0..1, the source's own volume (mute already applied)
    float pitch = 1.0f;   // playback speed factor
    bool loop = false;
    // Long looping sounds go to the single music stream; starting another music stops the
    // one playing, as on the device.
    bool music = false;
};

// Where sounds are played: the sound device (SDL2_mixer) or nowhere (headless, no device).
// Every backend keeps the same notion of which voices are playing.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view Name() const = 0;
    // Starts the clip from its beginning; 0 if it cannot be played.
    virtual VoiceId Play(const AudioClipRef& clip, const VoiceSettings& settings) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Playing and not paused; false once a non-looping voice has reached its end.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual bool IsPaused(VoiceId voice) const = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Scales every voice: master volume, 0 when muted.
    virtual void SetGlobalGain(float gain) = 0;
    // Once per frame with the frame's real time in seconds.
    virtual void Update(double realSeconds) = 0;
};

}  // namespace orbrace
