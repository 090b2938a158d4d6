#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orbrace::tools {

// Encodes RGB24 frames into an MP4 file (H.264 when libavcodec has libx264, else MPEG-4).
class VideoEncoder {
public:
    VideoEncoder();
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // Returns an error message, empty on success.
    std::string Open(const std::string& file, int width, int height, int fps);
    std::string Write(const std::vector<uint8_t>& rgb);
    std::string Finish();
    const std::string& CodecName() const { return codecName_; }

private:
    struct State;
    std::string Drain(bool flushing);

    std::unique_ptr<State> state_;
    std::string codecName_;
};

}  // namespace orbrace::tools
