/*
 * Plays video files through the decoder module: Open asks the library for a new decoder, opens the
 * file with it and wraps it in a stream that copies decoded frames into a texture.
 */
#include "platform/video/av/AvVideoBackend.h"

#include "platform/video/VideoDecoderLibrary.h"

namespace orbrace {

namespace {

class AvVideoStream final : public VideoStream {
public:
    explicit AvVideoStream(std::unique_ptr<VideoDecoder> decoder) : decoder_(std::move(decoder)) {}
    double Length() const override { return decoder_->GetInfo().length; }
    int Width() const override { return decoder_->GetInfo().width; }
    int Height() const override { return decoder_->GetInfo().height; }
    bool Present(double seconds, Texture& target) override {
        // The texture is written only when the decoder reports a new frame; frame_ stays between
        // calls, holding the last picture.
        if (!decoder_->Present(seconds, frame_)) {
            return false;
        }
        target.SetPixels(frame_.width, frame_.height, frame_.rgba);
        return true;
    }

private:
    std::unique_ptr<VideoDecoder> decoder_;
    VideoFrame frame_;
};

}  // namespace

AvVideoBackend::AvVideoBackend() : library_(VideoDecoderLibrary::I()) {}

AvVideoBackend::AvVideoBackend(VideoDecoderLibrary& library) : library_(library) {}

Result<std::unique_ptr<VideoStream>> AvVideoBackend::Open(const std::filesystem::path& file) {
    using R = Result<std::unique_ptr<VideoStream>>;
    auto decoder = library_.NewDecoder();
    // Fails here when the module could not be loaded, before the file is touched.
    if (!decoder) {
        return R::Failure(decoder.ErrorMessage());
    }
    if (Status opened = decoder.Value()->Open(file); !opened) {
        return R::Failure(opened.ErrorMessage());
    }
    // The stream takes over the decoder, one per opened file.
    return std::unique_ptr<VideoStream>(
        std::make_unique<AvVideoStream>(std::move(decoder.Value())));
}

}  // namespace orbrace
