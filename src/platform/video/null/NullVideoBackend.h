#pragma once

#include "platform/video/VideoBackend.h"

namespace orbrace {

class VideoDecoderLibrary;

// Headless: a video is its length and size read from the file; no frame is decoded. The
// container is read by the decoder module, opened on the first video.
class NullVideoBackend final : public VideoBackend {
public:
    NullVideoBackend();
    explicit NullVideoBackend(VideoDecoderLibrary& library);

    std::string_view Name() const override { return "null"; }
    Result<std::unique_ptr<VideoStream>> Open(const std::filesystem::path& file) override;

private:
    VideoDecoderLibrary& library_;
};

}  // namespace orbrace
