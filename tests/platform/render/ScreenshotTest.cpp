#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Assets.h"
#include "platform/render/Texture.h"
#include "support/Processes.h"

namespace orbrace {
namespace {

float Luminance(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return 0.299f * rgba[i] + 0.587f * rgba[i + 1] + 0.114f * rgba[i + 2];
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
    // The X server and the GL driver keep a few allocations to the end of the process, which
    // a sanitizer build would report as leaks of ours.
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 ") + xvfb.string() +
                                " -a -s \"-screen 0 1280x720x24\" " + ORBRACE_BINARY +
                                " --scene Sandbox --screenshot " + shot.string() +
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
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orbrace
