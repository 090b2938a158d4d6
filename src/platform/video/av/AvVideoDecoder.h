#pragma once

#include <filesystem>
#include <memory>

#include "platform/video/VideoDecoder.h"

namespace orbrace {

// Decodes the video track of a file with libavformat/libavcodec and converts frames to
// RGBA with libswscale, on the calling thread. Frames are chosen by their presentation time.
// Built into the orbrace_video_av module only: the game itself never links libav.
class AvVideoDecoder final : public VideoDecoder {
public:
    AvVideoDecoder();
    ~AvVideoDecoder() override;
    AvVideoDecoder(const AvVideoDecoder&) = delete;
    AvVideoDecoder& operator=(const AvVideoDecoder&) = delete;

    Result<Info> Probe(const std::filesystem::path& file) const override;
    Status Open(const std::filesystem::path& file) override;
    const Info& GetInfo() const override { return info_; }
    bool Present(double seconds, VideoFrame& frame) override;
    double ShownTime() const override;

private:
    struct State;
    bool DecodeNext();
    void Rewind();
    void Convert(VideoFrame& frame);

    std::unique_ptr<State> state_;
    Info info_;
};

}  // namespace orbrace
