#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Texture.h"
#include "platform/video/VideoModule.h"
#include "platform/video/VideoPlayer.h"
#include "platform/video/av/AvVideoBackend.h"
#include "platform/video/av/AvVideoDecoder.h"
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
double Brightness(const Texture& texture, int x, int y, int half = 4) {
    double sum = 0.0;
    int count = 0;
    for (int py = y - half; py <= y + half; ++py) {
        for (int px = x - half; px <= x + half; ++px) {
            const size_t at = (static_cast<size_t>(py) * static_cast<size_t>(texture.Width()) +
                               static_cast<size_t>(px)) *
                              4;
            sum += texture.Pixels()[at] + texture.Pixels()[at + 1] + texture.Pixels()[at + 2];
            count += 3;
        }
    }
    return sum / count;
}

TEST(AvVideoDecoder, ProbeReadsLengthAndSizeOfTheLogo) {
    auto info = AvVideoDecoder::Probe(LogoFile());
    ASSERT_TRUE(info) << info.ErrorMessage();
    EXPECT_NEAR(info->length, LOGO_SECONDS, 0.05);
    EXPECT_EQ(info->width, LOGO_WIDTH);
    EXPECT_EQ(info->height, LOGO_HEIGHT);
    EXPECT_NEAR(info->frameRate, 30.0, 0.01);
}

// The logo is a dark sky with a bright orb in the middle (40% down) once it has grown, and
// fades in from black over its first quarter second.
TEST(AvVideoDecoder, DecodesFramesByPlaybackTimeIntoTheTexture) {
    AvVideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(LogoFile()).Ok());
    Texture texture(1, 1, {0, 0, 0, 0});
    const int orbX = LOGO_WIDTH / 2;
    const int orbY = LOGO_HEIGHT * 2 / 5;

    ASSERT_TRUE(decoder.Present(3.0, texture));
    EXPECT_EQ(texture.Width(), LOGO_WIDTH);
    EXPECT_EQ(texture.Height(), LOGO_HEIGHT);
    ASSERT_EQ(texture.Pixels().size(), static_cast<size_t>(LOGO_WIDTH * LOGO_HEIGHT * 4));
    EXPECT_NEAR(decoder.ShownTime(), 3.0, 1.0 / 30.0);
    EXPECT_GT(Brightness(texture, orbX, orbY), 80.0);
    EXPECT_LT(Brightness(texture, 20, 20), 40.0);
    EXPECT_EQ(texture.Pixels()[3], 255);  // opaque

    // The same time again changes nothing; an earlier time rewinds.
    const uint64_t version = texture.Version();
    EXPECT_FALSE(decoder.Present(3.0, texture));
    EXPECT_EQ(texture.Version(), version);
    ASSERT_TRUE(decoder.Present(0.0, texture));
    EXPECT_NEAR(decoder.ShownTime(), 0.0, 1e-9);
    EXPECT_LT(Brightness(texture, orbX, orbY), 20.0);

    // Past the end the last frame stays.
    decoder.Present(LOGO_SECONDS + 1.0, texture);
    EXPECT_NEAR(decoder.ShownTime(), LOGO_SECONDS - 1.0 / 30.0, 1e-6);
}

TEST(AvVideoBackend, RefusesFilesThatAreNotVideos) {
    AvVideoBackend backend;
    EXPECT_FALSE(backend.Open(test::GameAssets() / "raw" / "Videos" / "Nothing.mp4").Ok());
    EXPECT_FALSE(backend.Open(test::GameAssets() / "audio" / "ButtonClick.wav").Ok());
    auto logo = backend.Open(LogoFile());
    ASSERT_TRUE(logo) << logo.ErrorMessage();
    EXPECT_NEAR(logo.Value()->Length(), LOGO_SECONDS, 0.05);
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
