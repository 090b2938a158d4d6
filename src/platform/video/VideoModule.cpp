#include "platform/video/VideoModule.h"

#include "platform/core/Engine.h"
#include "platform/video/VideoDecoderLibrary.h"
#include "platform/video/VideoPlayer.h"
#include "platform/video/VideoSystem.h"
#include "platform/video/av/AvVideoBackend.h"
#include "platform/video/null/NullVideoBackend.h"

namespace orbrace {

void RegisterVideoComponents(ComponentRegistry& registry) {
    registry.Register<VideoPlayer>("VideoPlayer");
}

Status InstallVideo(Engine& engine, bool headless) {
    std::unique_ptr<VideoBackend> backend;
    if (headless) {
        backend = std::make_unique<NullVideoBackend>();
    } else {
        backend = std::make_unique<AvVideoBackend>();
        // A windowed game opens on the studio logo video: the decoder module loads beside the
        // window's creation instead of inside the first frame.
        VideoDecoderLibrary::I().LoadInBackground();
    }
    engine.AddSystem(std::make_unique<VideoSystem>(std::move(backend)));
    return {};
}

}  // namespace orbrace
