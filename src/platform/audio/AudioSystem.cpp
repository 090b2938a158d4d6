#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

namespace orbrace {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    assert(backend_ != nullptr);
    ApplyGain();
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

void AudioSystem::ApplyGain() {
    backend_->SetGlobalGain(muted_ ? 0.0f : masterVolume_);
}

void AudioSystem::PollInput() {
    // The input manager has read this frame's keys already (it is installed first).
    if (Input::GetKeyDown(KeyCode::M)) {
        SetMuted(!Muted());
        Log::Info("{}", Muted() ? "Sound muted" : "Sound on");
    }
    // Sound runs on the real clock: a paused race (time scale 0) pauses its music itself.
    backend_->Update(Time::unscaledDeltaTime());
}

}  // namespace orbrace
