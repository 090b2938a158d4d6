#include "platform/video/av/AvVideoBackend.h"

#include "platform/video/av/AvVideoDecoder.h"

namespace orbrace {

namespace {

class AvVideoStream final : public VideoStream {
public:
    explicit AvVideoStream(std::unique_ptr<AvVideoDecoder> decoder)
        : decoder_(std::move(decoder)) {}
    double Length() const override { return decoder_->GetInfo().length; }
    int Width() const override { return decoder_->GetInfo().width; }
    int Height() const override { return decoder_->GetInfo().height; }
    bool Present(double seconds, Texture& target) override {
        return decoder_->Present(seconds, target);
    }

private:
    std::unique_ptr<AvVideoDecoder> decoder_;
};

}  // namespace

Result<std::unique_ptr<VideoStream>> AvVideoBackend::Open(const std::filesystem::path& file) {
    auto decoder = std::make_unique<AvVideoDecoder>();
    if (Status opened = decoder->Open(file); !opened) {
        return Result<std::unique_ptr<VideoStream>>::Failure(opened.ErrorMessage());
    }
    return std::unique_ptr<VideoStream>(std::make_unique<AvVideoStream>(std::move(decoder)));
}

}  // namespace orbrace
