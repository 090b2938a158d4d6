// The entry point of the orbrace_video_av module: the one symbol the game looks up after
// opening it (VideoDecoderLibrary), so that libav is loaded only once a video plays.

#include <memory>

#include "platform/video/av/AvVideoDecoder.h"

extern "C" __attribute__((visibility("default"))) void orbrace_video_av_new_decoder(
    std::unique_ptr<orbrace::VideoDecoder>& out) {
    out = std::make_unique<orbrace::AvVideoDecoder>();
}
