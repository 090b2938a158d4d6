#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Texture.h"
#include "platform/video/VideoDecoderLibrary.h"
#include "platform/video/VideoModule.h"
#include "platform/video/VideoPlayer.h"
#include "platform/video/av/AvVideoBackend.h"
#include "platform/video/null/NullVideoBackend.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

// The logo generator renders 183 frames at 30 fps, 1280x720.
constexpr double LOGO_SECONDS = 183.0 / 30.0;
constexpr int LOGO_WIDTH = 1280;
constexpr int LOGO_HEIGHT = 720;

std::filesystem::path LogoFile() {
    return test::GameAssets() / "raw" / "Videos" / "QuiroLogo.mp4";
}

// Mean of the red, green and blue channels over a square of `half` pixels around (x, y).
double Brightness(const std::vector<uint8_t>& rgba, int width, int x, int y, int half = 4) {
    double sum = 0.0;
    int count = 0;
    for (int py = y - half; py <= y + half; ++py) {
        for (int px = x - half; px <= x + half; ++px) {
            const size_t at =
                (static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) *
                4;
            sum += rgba[at] + rgba[at + 1] + rgba[at + 2];
            count += 3;
        }
    }
    return sum / count;
}

double Brightness(const Texture& texture, int x, int y, int half = 4) {
    return Brightness(texture.Pixels(), texture.Width(), x, y, half);
}

// The decoder as the game gets it: from the module in the build tree.
std::unique_ptr<VideoDecoder> NewDecoder() {
    auto decoder = VideoDecoderLibrary::I().NewDecoder();
    EXPECT_TRUE(decoder) << decoder.ErrorMessage();
    return decoder ? std::move(decoder.Value()) : nullptr;
}

TEST(AvVideoDecoder, ProbeReadsLengthAndSizeOfTheLogo) {
    const auto decoder = NewDecoder();
    ASSERT_NE(decoder, nullptr);
    auto info = decoder->Probe(LogoFile());
    ASSERT_TRUE(info) << info.ErrorMessage();
    EXPECT_NEAR(info->length, LOGO_SECONDS, 0.05);
    EXPECT_EQ(info->width, LOGO_WIDTH);
    EXPECT_EQ(info->height, LOGO_HEIGHT);
    EXPECT_NEAR(info->frameRate, 30.0, 0.01);
}

// The logo is a dark sky with a bright orb in the middle (40% down) once it has grown, and
// fades in from black over its first quarter second.
TEST(AvVideoDecoder, DecodesFramesByPlaybackTimeIntoTheFrame) {
    const auto decoder = NewDecoder();
    ASSERT_NE(decoder, nullptr);
    ASSERT_TRUE(decoder->Open(LogoFile()).Ok());
    VideoFrame frame;
    const int orbX = LOGO_WIDTH / 2;
    const int orbY = LOGO_HEIGHT * 2 / 5;

    ASSERT_TRUE(decoder->Present(3.0, frame));
    EXPECT_EQ(frame.width, LOGO_WIDTH);
    EXPECT_EQ(frame.height, LOGO_HEIGHT);
    ASSERT_EQ(frame.rgba.size(), static_cast<size_t>(LOGO_WIDTH * LOGO_HEIGHT * 4));
    EXPECT_NEAR(decoder->ShownTime(), 3.0, 1.0 / 30.0);
    EXPECT_GT(Brightness(frame.rgba, frame.width, orbX, orbY), 80.0);
    EXPECT_LT(Brightness(frame.rgba, frame.width, 20, 20), 40.0);
    EXPECT_EQ(frame.rgba[3], 255);  // opaque

    // The same time again changes nothing; an earlier time rewinds.
    EXPECT_FALSE(decoder->Present(3.0, frame));
    ASSERT_TRUE(decoder->Present(0.0, frame));
    EXPECT_NEAR(decoder->ShownTime(), 0.0, 1e-9);
    EXPECT_LT(Brightness(frame.rgba, frame.width, orbX, orbY), 20.0);

    // Past the end the last frame stays.
    decoder->Present(LOGO_SECONDS + 1.0, frame);
    EXPECT_NEAR(decoder->ShownTime(), LOGO_SECONDS - 1.0 / 30.0, 1e-6);
}

TEST(AvVideoBackend, RefusesFilesThatAreNotVideos) {
    AvVideoBackend backend;
    EXPECT_FALSE(backend.Open(test::GameAssets() / "raw" / "Videos" / "Nothing.mp4").Ok());
    EXPECT_FALSE(backend.Open(test::GameAssets() / "audio" / "ButtonClick.wav").Ok());
    auto logo = backend.Open(LogoFile());
    ASSERT_TRUE(logo) << logo.ErrorMessage();
    EXPECT_NEAR(logo.Value()->Length(), LOGO_SECONDS, 0.05);

    // A frame lands in the texture once; the same time again leaves it as it is.
    Texture texture(1, 1, {0, 0, 0, 0});
    ASSERT_TRUE(logo.Value()->Present(3.0, texture));
    EXPECT_EQ(texture.Width(), LOGO_WIDTH);
    EXPECT_GT(Brightness(texture, LOGO_WIDTH / 2, LOGO_HEIGHT * 2 / 5), 80.0);
    const uint64_t version = texture.Version();
    EXPECT_FALSE(logo.Value()->Present(3.0, texture));
    EXPECT_EQ(texture.Version(), version);
}

TEST(VideoDecoderLibrary, TheModuleOpenedInTheBackgroundMakesDecoders) {
    VideoDecoderLibrary library(VideoDecoderLibrary::Candidates());
    library.LoadInBackground();
    library.LoadInBackground();  // once is enough; a second call changes nothing
    AvVideoBackend backend(library);
    auto logo = backend.Open(LogoFile());
    ASSERT_TRUE(logo) << logo.ErrorMessage();
    EXPECT_NEAR(logo.Value()->Length(), LOGO_SECONDS, 0.05);
}

// Without the decoder module (not installed, or libav missing) both backends refuse every
// video with the reason, and the reason is logged once, not once per video.
TEST(VideoDecoderLibrary, AMissingModuleFailsEveryOpenAndWarnsOnce) {
    struct Case {
        std::filesystem::path candidate;
        bool inBackground;
    };
    const Case cases[] = {
        {"/nonexistent/orbrace_video_av.so", false},
        {test::GameAssets() / "audio" / "ButtonClick.wav", false},  // not a library
        {"/nonexistent/orbrace_video_av.so", true},
    };
    for (const auto& [candidate, inBackground] : cases) {
        Log::Capture capture;
        VideoDecoderLibrary library({candidate});
        if (inBackground) {
            library.LoadInBackground();
        }
        AvVideoBackend decoding(library);
        NullVideoBackend headless(library);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto decoded = decoding.Open(LogoFile());
            ASSERT_FALSE(decoded.Ok()) << candidate;
            EXPECT_NE(decoded.ErrorMessage().find("not available"), std::string::npos)
                << decoded.ErrorMessage();
            EXPECT_FALSE(headless.Open(LogoFile()).Ok()) << candidate;
        }
        const std::string log = capture.Text();
        const size_t first = log.find("Videos cannot be played");
        ASSERT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find("Videos cannot be played", first + 1), std::string::npos) << log;
        EXPECT_TRUE(capture.Contains(candidate.filename().string())) << candidate;
    }
}

}  // namespace
}  // namespace orbrace

namespace orbrace {
namespace {

// The device build's player: frames decoded by playback time land in the player's texture.
TEST(AvVideoPlayer, WritesTheFramesIntoItsTargetTexture) {
    Engine engine(AssetPaths(test::GameAssets()), false);
    ASSERT_TRUE(InstallVideo(engine, /*headless=*/false).Ok());
    engine.Scenes().LoadEmptyScene("Video");
    engine.ApplySceneSwitch();
    auto target = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{0, 0, 0, 0});
    auto& player =
        engine.Scenes().ActiveScene()->CreateObject("Screen").AddComponent<VideoPlayer>();
    player.SetTargetTexture(target);
    player.SetUrl("Videos/QuiroLogo.mp4");
    player.Play();
    engine.Step(1.0 / 60.0);
    ASSERT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.TargetTexture(), target);
    EXPECT_EQ(target->Width(), LOGO_WIDTH);
    EXPECT_EQ(target->Height(), LOGO_HEIGHT);
    for (int i = 0; i < 90; ++i) {
        engine.Step(1.0 / 30.0);
    }
    EXPECT_NEAR(player.Time(), 3.0, 1e-3);
    EXPECT_GT(Brightness(*target, LOGO_WIDTH / 2, LOGO_HEIGHT * 2 / 5), 80.0);
    EXPECT_LT(Brightness(*target, 20, 20), 40.0);
}

}  // namespace
}  // namespace orbrace
