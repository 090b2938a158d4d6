#pragma once

#include "platform/video/VideoBackend.h"

namespace orbrace {

class VideoDecoderLibrary;

// Decodes video files with libav on the main thread, one frame ahead. libav comes with the
// decoder module, opened on the first video; without it every file fails to open.
class AvVideoBackend final : public VideoBackend {
public:
    AvVideoBackend();
    explicit AvVideoBackend(VideoDecoderLibrary& library);

    std::string_view Name() const override { return "libav"; }
    Result<std::unique_ptr<VideoStream>> Open(const std::filesystem::path& file) override;

private:
    VideoDecoderLibrary& library_;
};

}  // namespace orbrace
