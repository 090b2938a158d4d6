#pragma once

#include <unordered_map>

#include "platform/audio/AudioBackend.h"

namespace orbrace {

// No device: voices only keep their play position, so a sound that ends stops playing
// after its length has passed, and a looping one goes on.
class NullAudioBackend final : public AudioBackend {
public:
    std::string_view Name() const override { return "null"; }
    VoiceId Play(const AudioClipRef& clip, const VoiceSettings& settings) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetGlobalGain(float gain) override { gain_ = gain; }
    void Update(double realSeconds) override;

    float GlobalGain() const { return gain_; }
    // Seconds into the clip, or a negative value when the voice is not alive.
    double Position(VoiceId voice) const;
    // The voice's own volume (mute applied), or a negative value when it is not alive.
    float Volume(VoiceId voice) const;
    size_t LiveVoices() const { return voices_.size(); }

private:
    struct Voice {
        AudioClipRef clip;
        VoiceSettings settings;
        double position = 0.0;  // seconds into the clip
        bool paused = false;
    };

    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    VoiceId music_ = 0;
    float gain_ = 1.0f;
};

}  // namespace orbrace
