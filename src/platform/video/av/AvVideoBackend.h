#pragma once

#include "platform/video/VideoBackend.h"

namespace orbrace {

// Decodes video files with libav on the main thread, one frame ahead.
class AvVideoBackend final : public VideoBackend {
public:
    std::string_view Name() const override { return "libav"; }
    Result<std::unique_ptr<VideoStream>> Open(const std::filesystem::path& file) override;
};

}  // namespace orbrace
