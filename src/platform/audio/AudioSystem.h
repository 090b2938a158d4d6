#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/core/EngineSystem.h"

namespace orbrace {

// The engine's sound service: owns the backend and the global volume and mute.
class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);

    // The running engine's audio service, or nullptr when it has none.
    static AudioSystem* Find();

    AudioBackend& Backend() { return *backend_; }
    const AudioBackend& Backend() const { return *backend_; }

    void SetMuted(bool muted);
    bool Muted() const { return muted_; }
    // 0..1 (the command line's volume 0..100 divided by 100).
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume_; }

    // Advances the backend before the frame's components run, so a sound started during a
    // frame has its first frame of time counted on the next one.
    void PollInput() override;

private:
    void ApplyGain();

    std::unique_ptr<AudioBackend> backend_;
    bool muted_ = false;
    float masterVolume_ = 1.0f;
};

}  // namespace orbrace
