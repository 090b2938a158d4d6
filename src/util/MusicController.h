#pragma once

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace orbrace {

class AudioSource;

// The background music: the audio source on the same object. Every user finds it by type in
// its own scene and copes with its absence.
class MusicController final : public Component {
public:
    void Awake() override;

    void Play();
    void Pause();
    bool IsPlaying() const;

private:
    Ref<AudioSource> bgm;
};

}  // namespace orbrace
