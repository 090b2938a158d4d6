#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/render/Texture.h"

namespace orbrace {

// One opened video file.
class VideoStream {
public:
    virtual ~VideoStream() = default;

    // Seconds.
    virtual double Length() const = 0;
    // Picture size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Writes the frame due at `seconds` of playback into `target` (RGBA) when it is not the
    // frame already shown; a time earlier than the shown frame starts again from the
    // beginning. Returns true when the texture changed.
    virtual bool Present(double seconds, Texture& target) = 0;
};

// Opens video files: decoding them (libav) or only reading their length (headless).
class VideoBackend {
public:
    virtual ~VideoBackend() = default;
    virtual std::string_view Name() const = 0;
    virtual Result<std::unique_ptr<VideoStream>> Open(const std::filesystem::path& file) = 0;
};

}  // namespace orbrace
