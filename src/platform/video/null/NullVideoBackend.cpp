/*
 * Opens a video for its description alone. Open checks that the file exists, borrows a decoder
 * from the library to probe it, and wraps the resulting length and size in a stream whose Present
 * does nothing.
 */
#include "platform/video/null/NullVideoBackend.h"

#include <system_error>

#include <fmt/format.h>

#include "platform/video/VideoDecoderLibrary.h"

namespace orbrace {

namespace {

class NullVideoStream final : public VideoStream {
public:
    explicit NullVideoStream(const VideoDecoder::Info& info) : info_(info) {}
    double Length() const override { return info_.length; }
    int Width() const override { return info_.width; }
    int Height() const override { return info_.height; }
    // False tells the caller that the texture was not changed, whatever the time.
    bool Present(double /*seconds*/, Texture& /*target*/) override { return false; }

private:
    VideoDecoder::Info info_;
};

}  // namespace

NullVideoBackend::NullVideoBackend() : library_(VideoDecoderLibrary::I()) {}

NullVideoBackend::NullVideoBackend(VideoDecoderLibrary& library) : library_(library) {}

Result<std::unique_ptr<VideoStream>> NullVideoBackend::Open(const std::filesystem::path& file) {
    using R = Result<std::unique_ptr<VideoStream>>;
    // With an error code the check returns false instead of throwing, so an unreadable path is
    // reported as not found too.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return R::Failure(fmt::format("{} not found", file.string()));
    }
    auto decoder = library_.NewDecoder();
    if (!decoder) {
        return R::Failure(decoder.ErrorMessage());
    }
    auto info = decoder.Value()->Probe(file);
    if (!info) {
        return R::Failure(info.ErrorMessage());
    }
    // The stream keeps its own copy of the info, so the decoder can go when this method returns.
    return std::unique_ptr<VideoStream>(std::make_unique<NullVideoStream>(info.Value()));
}

}  // namespace orbrace
