#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Result.h"
#include "platform/video/VideoDecoder.h"

namespace orbrace {

// The libav video decoder, built as a module of its own (orbrace_video_av.so) and opened on
// the first decoder asked for (or before, on a thread of its own), so that a start and every
// run that plays no video skips loading libav and its hundred-odd libraries. A module that is
// missing or cannot be loaded is logged once; every later request fails with the same reason.
class VideoDecoderLibrary {
public:
    static constexpr const char* MODULE_FILE = "orbrace_video_av.so";
    static constexpr const char* FACTORY_SYMBOL = "orbrace_video_av_new_decoder";

    // Tries the module files in order.
    explicit VideoDecoderLibrary(std::vector<std::filesystem::path> candidates);
    ~VideoDecoderLibrary();
    VideoDecoderLibrary(const VideoDecoderLibrary&) = delete;
    VideoDecoderLibrary& operator=(const VideoDecoderLibrary&) = delete;
    // The game's module: beside the executable, then in the prefix's LIBDIR/orbrace.
    static VideoDecoderLibrary& I();
    static std::vector<std::filesystem::path> Candidates();

    Result<std::unique_ptr<VideoDecoder>> NewDecoder();
    // Opens the module on a thread of its own; the first NewDecoder waits for it.
    void LoadInBackground();

private:
    using Factory = void (*)(std::unique_ptr<VideoDecoder>&);
    void Load();

    std::vector<std::filesystem::path> candidates_;
    std::thread loader_;
    std::once_flag loaded_;
    // The module is never closed: decoders made from it may outlive this object.
    Factory factory_ = nullptr;
    std::string failure_;
};

}  // namespace orbrace
