#pragma once

#include "platform/video/VideoBackend.h"

namespace orbrace {

// Headless: a video is its length and size read from the file; no frame is decoded.
class NullVideoBackend final : public VideoBackend {
public:
    std::string_view Name() const override { return "null"; }
    Result<std::unique_ptr<VideoStream>> Open(const std::filesystem::path& file) override;
};

}  // namespace orbrace
