#include "platform/audio/AudioModule.h"

#include <future>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "platform/audio/sdl/SdlAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace orbrace {

namespace {

std::unique_ptr<AudioBackend> CreateBackend(bool headless) {
    if (headless) {
        return std::make_unique<NullAudioBackend>();
    }
    auto device = SdlAudioBackend::Create();
    if (!device) {
        Log::Warning("No audio device ({}); the game runs without sound", device.ErrorMessage());
        return std::make_unique<NullAudioBackend>();
    }
    return std::move(device.Value());
}

// The window and its video subsystem stand by when this runs, so SDL's audio can start on a
// thread of its own while the first scene loads and draws.
std::future<std::unique_ptr<AudioBackend>> OpenDeviceInBackground() {
    return std::async(std::launch::async, [] {
        auto backend = CreateBackend(false);
        SdlAudioBackend::ReleaseThreadData();
        return backend;
    });
}

}  // namespace

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource");
}

Status InstallAudio(Engine& engine, bool headless, int volumePercent) {
    auto system = headless ? std::make_unique<AudioSystem>(CreateBackend(true))
                           : std::make_unique<AudioSystem>(OpenDeviceInBackground());
    auto& audio = engine.AddSystem(std::move(system));
    audio.SetMasterVolume(static_cast<float>(volumePercent) / 100.0f);
    return {};
}

}  // namespace orbrace
