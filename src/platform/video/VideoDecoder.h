#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/Result.h"

namespace orbrace {

// The decoded picture a decoder hands over: RGBA8, rows from the top.
struct VideoFrame {
    int width = 0;  // pixels
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Decodes the video track of one file. The libav implementation lives in a module of its own
// (see VideoDecoderLibrary), so this interface uses nothing of the engine but plain values.
class VideoDecoder {
public:
    struct Info {
        double length = 0.0;  // seconds
        int width = 0;        // pixels
        int height = 0;
        double frameRate = 0.0;  // frames per second
    };

    virtual ~VideoDecoder() = default;

    // Length and size from the container, without decoding; leaves this decoder as it was.
    virtual Result<Info> Probe(const std::filesystem::path& file) const = 0;
    virtual Status Open(const std::filesystem::path& file) = 0;
    virtual const Info& GetInfo() const = 0;
    // Writes the frame due at `seconds` into `frame` unless it is already shown; going back
    // in time rewinds to the start. Returns true when the frame changed.
    virtual bool Present(double seconds, VideoFrame& frame) = 0;
    // Presentation time (seconds) of the frame last written, or a negative value.
    virtual double ShownTime() const = 0;
};

}  // namespace orbrace
