#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputManager.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/NoticeBoard.h"

namespace orbrace {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    assert(backend_ != nullptr);
    ApplyGain();
}

AudioSystem::AudioSystem(std::future<std::unique_ptr<AudioBackend>> opening)
    : opening_(std::move(opening)) {
    assert(opening_.valid());
}

// A device still opening is waited for, so that it closes with the engine.
AudioSystem::~AudioSystem() {
    if (opening_.valid()) {
        backend_ = opening_.get();
    }
}

AudioBackend& AudioSystem::Opened() const {
    if (opening_.valid()) {
        backend_ = opening_.get();
        assert(backend_ != nullptr);
        // The volume and mute set meanwhile are only now known to the device.
        backend_->SetGlobalGain(muted_ ? 0.0f : masterVolume_);
    }
    return *backend_;
}

bool AudioSystem::StillOpening() const {
    return opening_.valid() &&
           opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

AudioSystem* AudioSystem::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetMuted(bool muted) {
    muted_ = muted;
    ApplyGain();
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSystem::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::SetEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::ApplyGain() {
    if (StillOpening()) {
        return;
    }
    Opened().SetGlobalGain(muted_ ? 0.0f : masterVolume_);
}

void AudioSystem::PollInput() {
    // The input manager has read this frame's keys already (it is installed first).
    const InputManager* input = Input::Manager();
    if (Input::GetKeyDown(KeyCode::M) && (input == nullptr || !input->Typing())) {
        SetMuted(!Muted());
        PlayerPrefs::SetInt(MUTE_PREFERENCE_KEY, Muted() ? 1 : 0);
        Log::Info("{}", Muted() ? "Sound muted" : "Sound on");
        if (NoticeBoard* notices = NoticeBoard::Find()) {
            notices->ShowNotice(Translate(Muted() ? SOUND_OFF_NOTICE : SOUND_ON_NOTICE));
        }
    }
    // Nothing plays before the device is open, so there is nothing to advance yet.
    if (StillOpening()) {
        return;
    }
    // Sound runs on the real clock: a paused race (time scale 0) pauses its music itself.
    Opened().Update(Time::unscaledDeltaTime());
}

}  // namespace orbrace
