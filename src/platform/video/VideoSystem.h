#pragma once

#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/video/VideoBackend.h"

namespace orbrace {

// The engine's video service: the backend video players open their files with.
class VideoSystem final : public EngineSystem {
public:
    explicit VideoSystem(std::unique_ptr<VideoBackend> backend);

    // The running engine's video service, or nullptr when it has none.
    static VideoSystem* Find();

    VideoBackend& Backend() { return *backend_; }

private:
    std::unique_ptr<VideoBackend> backend_;
};

}  // namespace orbrace
