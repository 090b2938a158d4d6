/*
 * Awake looks up the audio source once and the other methods forward to it; without one, Play and
 * Pause do nothing and IsPlaying returns false.
 */
#include "util/MusicController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace orbrace {

void MusicController::Awake() {
    bgm = Ref<AudioSource>(GetComponent<AudioSource>());
    if (!bgm) {
        Log::Warning("MusicController on \"{}\" has no AudioSource; the game stays silent.",
                     GetGameObject().Name());
    }
}

void MusicController::Play() {
    if (bgm) {
        bgm->Play();
    }
}

void MusicController::Pause() {
    if (bgm) {
        bgm->Pause();
    }
}

bool MusicController::IsPlaying() const {
    return bgm && bgm->IsPlaying();
}

}  // namespace orbrace
