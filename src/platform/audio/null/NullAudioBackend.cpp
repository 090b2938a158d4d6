/*
 * Simulates playback without a device by moving each voice's position forward in Update. Play
 * files a voice under a fresh id, and the other calls look it up by that id and ignore ids no
 * longer in the map. As on a real device, one music voice lives at a time, tracked in music_.
 */
#include "platform/audio/null/NullAudioBackend.h"

#include <cmath>

namespace orbrace {

VoiceId NullAudioBackend::Play(const AudioClipRef& clip, const VoiceSettings& settings) {
    if (!clip) {
        return 0;
    }
    if (settings.music) {
        Stop(music_);
    }
    // Ids start at 1 and are not reused, so 0 stays free for "no voice" and an old id cannot reach
    // a newer sound.
    const VoiceId id = next_++;
    voices_[id] = Voice{clip, settings, 0.0, false};
    if (settings.music) {
        music_ = id;
    }
    return id;
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.paused = paused;
    }
}

void NullAudioBackend::Stop(VoiceId voice) {
    voices_.erase(voice);
    if (voice == music_) {
        music_ = 0;
    }
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && !it->second.paused;
}

bool NullAudioBackend::IsPaused(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.paused;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.settings.volume = volume;
    }
}

double NullAudioBackend::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.0 : it->second.position;
}

float NullAudioBackend::Volume(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.0f : it->second.settings.volume;
}

void NullAudioBackend::Update(double realSeconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const double length = v.clip->Length();
        if (!v.paused) {
            v.position += realSeconds * v.settings.pitch;
        }
        if (v.position < length) {
            // A looping 12 s clip at 11.9 s that advances 0.3 s wraps to 0.2 s. Clips of length 0
            // are removed even when looping, since fmod by zero gives NaN.
            ++it;
        } else if (v.settings.loop && length > 0.0) {
            v.position = std::fmod(v.position, length);
            ++it;
        } else {
            if (it->first == music_) {
                music_ = 0;
            }
            it = voices_.erase(it);
        }
    }
}

}  // namespace orbrace
