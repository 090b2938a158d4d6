/*
 * Runs the game's full-screen video advert through the real renderer and checks single pixels of
 * saved screenshots. The HouseAdvertOnScreen test only starts this test binary again under
 * xvfb-run, with an environment variable set, and takes over its exit code. The HouseAdvertInXvfb
 * test does the work when it finds that variable: it builds a windowed engine with a red
 * interface, plays the advert above it and reads the colours back through Pixel.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ads/LocalAdvertisingService.h"
#include "platform/ads/RecordingListener.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/setup/Platform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestEngine.h"
#include "support/XvfbRun.h"

namespace orbrace {
namespace {

// Set by the outer test for the run it starts. Without it the inner test skips itself, so a plain
// run of all tests needs no display.
constexpr const char* IN_XVFB = "ORBRACE_ADVERT_GL_TEST_IN_XVFB";

// The decoded advert needs a window: the test runs itself again inside a virtual X server.
TEST(HouseAdvertOnScreen, DecodedVideoCoversTheGame) {
    const std::filesystem::path xvfb = test::FindXvfbRun();
    if (xvfb.empty()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const std::string command = test::InXvfbCommand(xvfb, IN_XVFB, "HouseAdvertInXvfb.*");
    // A failed check in the inner run gives a non-zero exit status here. Its details are in that
    // run's own output, so the message repeats the command.
    EXPECT_EQ(std::system(command.c_str()), 0) << "rerun with: " << command;
}

// Reads one pixel of a saved picture; u and v run from 0 to 1 across the width and the height, and
// four bytes are stored per pixel. In a 320 by 240 shot, (0.5, 0.05) gives x = 159, y = 11 and
// byte index (11 * 320 + 159) * 4 = 14716.
glm::ivec3 Pixel(const std::filesystem::path& file, float u, float v) {
    Assets assets{AssetPaths(file.parent_path())};
    auto shot = assets.Load<Texture>(file.filename().string());
    EXPECT_TRUE(shot.Ok()) << (shot.Ok() ? "" : shot.ErrorMessage());
    if (!shot.Ok()) {
        // No colour has negative parts, so a comparison for equality with this value fails too.
        return glm::ivec3(-1);
    }
    const Texture& t = *shot.Value();
    const auto x = static_cast<size_t>(u * static_cast<float>(t.Width() - 1));
    const auto y = static_cast<size_t>(v * static_cast<float>(t.Height() - 1));
    const size_t i = (y * static_cast<size_t>(t.Width()) + x) * 4;
    return {t.Pixels()[i], t.Pixels()[i + 1], t.Pixels()[i + 2]};
}

TEST(HouseAdvertInXvfb, DecodedVideoCoversTheGame) {
    if (std::getenv(IN_XVFB) == nullptr) {
        GTEST_SKIP() << "runs inside xvfb-run only (started by HouseAdvertOnScreen.*)";
    }
    Engine engine(AssetPaths(test::GameAssets()), false);
    RegisterPlatformComponents(engine.Registry());
    PlatformOptions options;
    options.render.windowWidth = 320;
    // At 320 pixels wide the picture is 180 high, which leaves a bar of 30 rows at each end.
    options.render.windowHeight = 240;  // 4:3, so the 16:9 advert has black bars above and below
    ASSERT_TRUE(InstallPlatform(engine, options).Ok());
    engine.Scenes().LoadEmptyScene("Game");
    engine.ApplySceneSwitch();
    // The game's interface beneath: red all over.
    Scene& scene = *engine.Scenes().ActiveScene();
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().SetSortOrder(100);
    GameObject& red = scene.CreateObject("Red", &canvas.GetTransform());
    auto& rect = red.AddComponent<RectTransform>();
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    red.AddComponent<Image>().SetColor({1.0f, 0.0f, 0.0f, 1.0f});

    auto* service = dynamic_cast<LocalAdvertisingService*>(AdvertisingService::Current());
    ASSERT_NE(service, nullptr);
    auto listener = std::make_shared<test::RecordingListener>();
    // Steps whole frames of 1/30 s, so the advert's progress depends on the step count and not on
    // how fast the machine draws.
    const auto seconds = [&](double s) {
        for (int i = 0; i < static_cast<int>(s * 30.0); ++i) {
            engine.Step(1.0 / 30.0);
        }
    };
    service->Initialize("orbrace-test", false, listener);
    seconds(0.4);
    service->Load("video");
    seconds(0.7);
    service->Show("video");
    seconds(3.0);
    ASSERT_TRUE(service->IsShowing());

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orbrace-advert-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path shot = dir / "advert.png";
    // The request is served by a following frame, so one step must come between it and reading the
    // file.
    Renderer::Current()->RequestScreenshot(shot.string());
    engine.Step(1.0 / 30.0);
    // The bar above the picture is the advert's black backdrop; the middle is the video's
    // track (a dark blue), the game's red nowhere.
    EXPECT_EQ(Pixel(shot, 0.5f, 0.05f), glm::ivec3(0, 0, 0));
    // Row 131 of 240 lies well inside the picture, and column 31 is near its left edge.
    const glm::ivec3 middle = Pixel(shot, 0.1f, 0.55f);
    EXPECT_GT(middle.b, middle.r);
    EXPECT_LT(middle.r, 100);
    // Past 5 s the "Skip" hint shows in the bottom-right corner, over the black bar.
    seconds(2.5);
    const std::filesystem::path skip = dir / "skip.png";
    Renderer::Current()->RequestScreenshot(skip.string());
    engine.Step(1.0 / 30.0);
    // Row 227 lies in the lower bar, which starts at row 210, and half the width keeps clear of
    // the corner with the hint.
    EXPECT_EQ(Pixel(skip, 0.5f, 0.95f), glm::ivec3(0, 0, 0));
    // Set this variable to keep both pictures for a look at them.
    if (std::getenv("ORBRACE_KEEP_ADVERT_SHOT") == nullptr) {
        std::filesystem::remove_all(dir);
    }
    engine.Shutdown();
}

}  // namespace
}  // namespace orbrace
