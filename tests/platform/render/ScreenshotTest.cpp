#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/render/PngFile.h"
#include "platform/render/Texture.h"
#include "support/Processes.h"

namespace orbrace {
namespace {

float Luminance(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return 0.299f * rgba[i] + 0.587f * rgba[i + 1] + 0.114f * rgba[i + 2];
}

// The picture at half size, each pixel the rounded mean of a 2x2 block, RGBA: small enough
// to keep as a reference, and an edge that moves by a pixel changes it by less.
std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& rgba, int width, int height) {
    const int w = width / 2;
    const int h = height / 2;
    std::vector<uint8_t> half(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    const auto at = [&](int x, int y, int c) {
        return static_cast<int>(
            rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                     4 +
                 static_cast<size_t>(c)]);
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                                at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
                half[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
                         4 +
                     static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return half;
}

// Pixels where some colour channel differs by more than `tolerance` (of 255).
int DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
    int differing = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        bool differs = false;
        for (size_t c = 0; c < 3; ++c) {
            differs |=
                std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c])) > tolerance;
        }
        differing += differs;
    }
    return differing;
}

// The Sandbox frame against the picture the renderer drew before (tests/data/render). llvmpipe
// draws the same frame alike from run to run and build to build, so only a visible change
// fails: a colour channel off by more than 24 of 255 in more than 100 of the 640x360
// half-size pixels (0.04%). The smallest loss meant to fail, the blob shadow of one orb on
// the open floor, changes about 300 of them by more than that (the Water orb's, under its
// spray, under 100: GlRendererInXvfb checks the blobs themselves); every blob gone changes
// about 950, the particles over 10000, the overlay's text about 2200 and the sky over 90000.
// ORBRACE_RENEW_REFERENCE=1 writes the reference anew from this run instead.
void ExpectLikeReference(const Texture& image) {
    constexpr int TOLERANCE = 24;
    constexpr int MOST_DIFFERING = 100;
    const std::filesystem::path reference =
        std::filesystem::path(ORBRACE_TEST_DATA_DIR) / "render" / "SandboxFrame120.png";
    const std::vector<uint8_t> half = HalfSize(image.Pixels(), image.Width(), image.Height());
    const int w = image.Width() / 2;
    const int h = image.Height() / 2;
    if (std::getenv("ORBRACE_RENEW_REFERENCE") != nullptr) {
        const Status written = PngFile::Write(reference.string(), w, h, 4, half.data());
        ASSERT_TRUE(written.Ok()) << written.ErrorMessage();
        GTEST_SKIP() << "wrote " << reference;
    }
    Assets assets{AssetPaths(reference.parent_path())};
    auto expected = assets.Load<Texture>(reference.filename().string());
    ASSERT_TRUE(expected.Ok()) << expected.ErrorMessage();
    ASSERT_EQ(expected.Value()->Width(), w);
    ASSERT_EQ(expected.Value()->Height(), h);
    EXPECT_LE(DifferingPixels(half, expected.Value()->Pixels(), TOLERANCE), MOST_DIFFERING)
        << "the Sandbox frame no longer looks like " << reference;
}

// The real binary draws the Sandbox in a virtual X server and saves frame 120.
TEST(Screenshot, SandboxFrameIsAFullPictureWithReadableText) {
    const std::filesystem::path xvfb = test::FindOnPath("xvfb-run");
    if (xvfb.empty()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orbrace-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path shot = dir / "sandbox.png";
    const std::string command = xvfb.string() + " -a -s \"-screen 0 1280x720x24\" " +
                                ORBRACE_BINARY + " --scene Sandbox --screenshot " + shot.string() +
                                " --screenshot-frame 120 > " + (dir / "log.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    Assets assets{AssetPaths(dir)};
    auto loaded = assets.Load<Texture>("sandbox.png");
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
    const Texture& image = *loaded.Value();
    ASSERT_EQ(image.Width(), 1280);
    ASSERT_EQ(image.Height(), 720);
    const auto& px = image.Pixels();

    // Not blank and not one colour: the spread of brightness over the picture.
    double sum = 0.0;
    double squares = 0.0;
    for (int y = 0; y < 720; y += 4) {
        for (int x = 0; x < 1280; x += 4) {
            const double l = Luminance(px, 1280, x, y);
            sum += l;
            squares += l * l;
        }
    }
    const double n = 320.0 * 180.0;
    const double deviation = std::sqrt(squares / n - (sum / n) * (sum / n));
    EXPECT_GT(deviation, 20.0);

    // The title "Orb Race" of the overlay: bright letters on the dark panel, crossing from
    // one to the other many times along a row through the letters' middle.
    int bright = 0;
    int dark = 0;
    int bestCrossings = 0;
    for (int y = 85; y < 110; ++y) {
        int crossings = 0;
        bool wasBright = false;
        for (int x = 480; x < 800; ++x) {
            const float l = Luminance(px, 1280, x, y);
            bright += l > 160.0f;
            dark += l < 80.0f;
            const bool isBright = l > 120.0f;
            crossings += (x > 480 && isBright != wasBright);
            wasBright = isBright;
        }
        bestCrossings = std::max(bestCrossings, crossings);
    }
    const int region = 25 * 320;
    EXPECT_GT(bright, region / 20) << "too few letter pixels";
    EXPECT_GT(dark, region / 5) << "too little panel behind the letters";
    EXPECT_GE(bestCrossings, 12) << "no letter strokes along the title";
    ExpectLikeReference(image);
    // Kept for a look when the picture is not the reference's.
    if (!::testing::Test::HasFailure()) {
        std::filesystem::remove_all(dir);
    } else {
        std::cerr << "the frame drawn: " << shot << "\n";
    }
}

}  // namespace
}  // namespace orbrace
