/*
 * Turns the sound fields of a scene object into one voice on the audio backend and keeps its
 * volume in step with them. Play starts the voice and stores its id, which pausing, stopping and
 * the per-frame update then use. Without an audio service, playing and pausing do nothing.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace orbrace {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Method("Play", &AudioSource::Play)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
    AudioSystem* audio = AudioSystem::Find();
    if (audio == nullptr) {
        return;
    }
    AudioBackend& backend = audio->Backend();
    if (backend.IsPaused(voice_)) {
        backend.SetPaused(voice_, false);
        return;
    }
    // A replay cuts off the voice still sounding, so a source holds one voice at most.
    backend.Stop(voice_);
    voice_ = 0;
    if (!clip) {
        if (!warnedNoClip_) {
            Log::Warning("Audio source on \"{}\" has no clip to play", GetGameObject().Name());
            warnedNoClip_ = true;
        }
        return;
    }
    if (clip->IsSilence()) {
        return;  // its file is missing, which loading the scene has said
    }
    VoiceSettings settings;
    // Set before EffectiveVolume, which reads it to choose the group volume. A looping 12-second
    // clip counts as music; a looping 5-second one, or a 12-second one played once, is an effect.
    isMusic_ = loop && clip->Length() >= MUSIC_SECONDS;
    settings.volume = EffectiveVolume();
    // A zero or negative pitch is raised to 0.01, so the speed factor stays positive.
    settings.pitch = pitch > 0.01f ? pitch : 0.01f;
    settings.loop = loop;
    settings.music = isMusic_;
    voice_ = backend.Play(clip, settings);
    pushedVolume_ = settings.volume;
}

void AudioSource::Pause() {
    if (AudioSystem* audio = AudioSystem::Find()) {
        audio->Backend().SetPaused(voice_, true);
    }
}

void AudioSource::UnPause() {
    if (AudioSystem* audio = AudioSystem::Find()) {
        audio->Backend().SetPaused(voice_, false);
    }
}

void AudioSource::Stop() {
    if (AudioSystem* audio = AudioSystem::Find()) {
        audio->Backend().Stop(voice_);
    }
    voice_ = 0;
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* audio = AudioSystem::Find();
    return audio != nullptr && voice_ != 0 && audio->Backend().IsPlaying(voice_);
}

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

// Clears the voice too, so a source paused and then disabled starts its clip over when played
// again.
void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::LateUpdate() {
    // Volume fades and mute toggles write the fields; the voice follows once per frame.
    const float wanted = EffectiveVolume();
    if (voice_ != 0 && wanted != pushedVolume_) {
        if (AudioSystem* audio = AudioSystem::Find()) {
            audio->Backend().SetVolume(voice_, wanted);
        }
        pushedVolume_ = wanted;
    }
}

float AudioSource::EffectiveVolume() const {
    if (mute) {
        return 0.0f;
    }
    // The player's music or effects volume scales every source of its kind.
    const AudioSystem* audio = AudioSystem::Find();
    const float group =
        audio == nullptr ? 1.0f : (isMusic_ ? audio->MusicVolume() : audio->EffectsVolume());
    // With volume 0.5 and a music volume of 0.4, music gets 0.2; the master volume is left to the
    // backend's global gain.
    return volume * group;
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace orbrace
