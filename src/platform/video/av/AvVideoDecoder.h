#pragma once

#include <filesystem>
#include <memory>

#include "platform/core/Result.h"
#include "platform/render/Texture.h"

namespace orbrace {

// Decodes the video track of a file with libavformat/libavcodec and converts frames to
// RGBA with libswscale, on the calling thread. Frames are chosen by their presentation time.
class AvVideoDecoder {
public:
    struct Info {
        double length = 0.0;  // seconds
        int width = 0;        // pixels
        int height = 0;
        double frameRate = 0.0;  // frames per second
    };

    // Length and size from the container, without decoding.
    static Result<Info> Probe(const std::filesystem::path& file);

    AvVideoDecoder();
    ~AvVideoDecoder();
    AvVideoDecoder(const AvVideoDecoder&) = delete;
    AvVideoDecoder& operator=(const AvVideoDecoder&) = delete;

    Status Open(const std::filesystem::path& file);
    const Info& GetInfo() const { return info_; }

    // Writes the frame due at `seconds` into `target` unless it is already shown; going back
    // in time rewinds to the start. Returns true when the texture changed.
    bool Present(double seconds, Texture& target);
    // Presentation time (seconds) of the frame last written, or a negative value.
    double ShownTime() const;

private:
    struct State;
    bool DecodeNext();
    void Rewind();
    void Convert(Texture& target);

    std::unique_ptr<State> state_;
    Info info_;
};

}  // namespace orbrace
