#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/render/sdl/SdlWindow.h"
#include "support/PictureCheck.h"
#include "support/Processes.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

constexpr const char* IN_XVFB = "ORBRACE_GL_TEST_IN_XVFB";

// The drawing needs a display: the test runs itself again inside a virtual X server, where
// the GlRendererInXvfb cases do the work, each in a process of its own (SDL does not always
// reopen its X11 video driver within one process when the machine is busy).
TEST(GlRenderer, ReuploadsMaterialsAndTexturesWhenTheyChange) {
    const std::filesystem::path xvfb = test::FindOnPath("xvfb-run");
    if (xvfb.empty()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    for (const char* inner :
         {"ChangedColoursAndPixelsShowInTheNextFrame",
          "ResizedWindowIsTheScreenSizeFromTheNextFrame",
          "ScreenshotIntoAMissingFolderMakesTheFolder", "ScreenshotThatCannotBeWrittenFailsTheRun",
          "ScreenshotOnAFullDiskFailsTheRun", "EveryQualityTierDrawsTheLitScene",
          "MeshesOutOfViewAreNotDrawn", "LowDrawsBlobShadowsInsteadOfTheShadowMap"}) {
        const std::string command =
            std::string(IN_XVFB) + "=1 " + xvfb.string() + " -a -s \"-screen 0 640x480x24\" " +
            self + " --gtest_filter='GlRendererInXvfb." + inner + "' > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << "rerun with: " << command;
    }
}

class GlRendererInXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv(IN_XVFB) == nullptr) {
            GTEST_SKIP() << "runs inside xvfb-run only (started by GlRenderer.*)";
        }
    }
};

glm::ivec3 CentrePixel(const std::filesystem::path& dir, const std::string& file) {
    Assets assets{AssetPaths(dir)};
    auto shot = assets.Load<Texture>(file);
    EXPECT_TRUE(shot.Ok()) << (shot.Ok() ? "" : shot.ErrorMessage());
    if (!shot.Ok()) {
        return glm::ivec3(-1);
    }
    const Texture& t = *shot.Value();
    const size_t i = (static_cast<size_t>(t.Height() / 2) * static_cast<size_t>(t.Width()) +
                      static_cast<size_t>(t.Width() / 2)) *
                     4;
    return {t.Pixels()[i], t.Pixels()[i + 1], t.Pixels()[i + 2]};
}

Engine& WindowEngine(Engine& engine, const RenderOptions& options) {
    RegisterRenderComponents(engine.Registry());
    const Status installed = InstallRender(engine, /*headless=*/false, options);
    EXPECT_TRUE(installed.Ok()) << (installed.Ok() ? "" : installed.ErrorMessage());
    engine.Scenes().LoadEmptyScene("Gl");
    engine.ApplySceneSwitch();
    return engine;
}

// A 320x240 window over an empty scene.
Engine& SmallWindowEngine(Engine& engine) {
    RenderOptions options;
    options.windowWidth = 320;
    options.windowHeight = 240;
    return WindowEngine(engine, options);
}

// A box of the material at `at`, scaled.
MeshRenderer& PlaceBox(Scene& scene, const char* name, glm::vec3 at, glm::vec3 scale,
                       const MaterialRef& material) {
    GameObject& object = scene.CreateObject(name);
    object.GetTransform().SetPosition(at);
    object.GetTransform().SetLocalScale(scale);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetShape(PrimitiveMesh::Box);
    renderer.SetSharedMaterial(material);
    return renderer;
}

TEST_F(GlRendererInXvfb, ChangedColoursAndPixelsShowInTheNextFrame) {
    Engine engine(AssetPaths(test::GameAssets()), false);
    SmallWindowEngine(engine);
    ASSERT_NE(Renderer::Current(), nullptr);
    Scene& scene = *engine.Scenes().ActiveScene();
    auto& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    camera.clear = CameraClear::SolidColor;
    camera.backgroundColor = {0, 0, 0, 1};
    GameObject& wall = scene.CreateObject("Wall");
    wall.GetTransform().SetPosition({0, 0, 5});
    wall.GetTransform().SetLocalScale({40, 40, 1});
    auto& renderer = wall.AddComponent<MeshRenderer>();
    renderer.SetShape(PrimitiveMesh::Box);
    auto material = std::make_shared<Material>("Unlit", "Wall");
    auto texture = std::make_shared<Texture>(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255));
    material->SetTexture("_MainTex", texture);
    material->SetColor({1, 0, 0, 1});
    renderer.SetSharedMaterial(material);

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orbrace-gl-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Renderer& gl = *Renderer::Current();
    ASSERT_TRUE(gl.HasWindow());
    const auto shoot = [&](const std::string& name) {
        gl.RequestScreenshot((dir / name).string());
        engine.Step(1.0 / 60.0);
        return CentrePixel(dir, name);
    };
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(shoot("red.png"), glm::ivec3(255, 0, 0));
    material->SetColor({0, 1, 0, 1});
    EXPECT_EQ(shoot("green.png"), glm::ivec3(0, 255, 0));
    material->SetColor({1, 1, 1, 1});
    std::vector<uint8_t> blue(8 * 8 * 4, 0);
    for (size_t i = 2; i < blue.size(); i += 4) {
        blue[i] = 255;
        blue[i + 1] = 255;
    }
    texture->SetPixels(8, 8, blue);
    EXPECT_EQ(shoot("blue.png"), glm::ivec3(0, 0, 255));
    // A per-renderer copy is drawn instead of the asset once it is taken.
    renderer.Material()->SetColor({1, 0, 1, 1});
    material->SetColor({0, 0, 0, 1});
    EXPECT_EQ(shoot("copy.png"), glm::ivec3(0, 0, 255));
    engine.Shutdown();
    std::filesystem::remove_all(dir);
}

// What the scripts of a frame see as the screen size.
class ScreenSizeProbe final : public Component {
public:
    glm::ivec2 seen{0};
    void Update() override { seen = {Screen::Width(), Screen::Height()}; }
};

// A resized window changes the screen size for the whole next frame (layout and pointer
// picking included), not only from its drawing on.
TEST_F(GlRendererInXvfb, ResizedWindowIsTheScreenSizeFromTheNextFrame) {
    Engine engine(AssetPaths(test::GameAssets()), false);
    SmallWindowEngine(engine);
    ASSERT_NE(Renderer::Current(), nullptr);
    auto& probe =
        engine.Scenes().ActiveScene()->CreateObject("Probe").AddComponent<ScreenSizeProbe>();
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(probe.seen, glm::ivec2(320, 240));
    ASSERT_NE(SdlWindow::Current(), nullptr);
    SDL_SetWindowSize(SdlWindow::Current()->Handle(), 400, 200);
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(probe.seen, glm::ivec2(400, 200));
    EXPECT_EQ(Screen::Size(), glm::vec2(400, 200));
    engine.Shutdown();
}

std::filesystem::path FreshTempFolder(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// --screenshot (and F12 or RequestScreenshot, through the same writer) into a folder that is
// not there yet makes the folder.
TEST_F(GlRendererInXvfb, ScreenshotIntoAMissingFolderMakesTheFolder) {
    const std::filesystem::path dir = FreshTempFolder("orbrace-gl-dir");
    const std::filesystem::path asked = dir / "asked" / "shot.png";
    const std::filesystem::path shot = dir / "new" / "deeper" / "shot.png";
    Engine engine(AssetPaths(test::GameAssets()), false);
    RenderOptions options;
    options.windowWidth = 160;
    options.windowHeight = 120;
    options.screenshotPath = shot.string();
    options.screenshotFrame = 2;
    WindowEngine(engine, options);
    Renderer::Current()->RequestScreenshot(asked.string());
    engine.Step(1.0 / 60.0);
    EXPECT_TRUE(std::filesystem::exists(asked));
    EXPECT_FALSE(engine.QuitRequested());
    engine.Step(1.0 / 60.0);
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(engine.ExitCode(), 0);
    EXPECT_TRUE(std::filesystem::exists(shot));
    engine.Shutdown();
    std::filesystem::remove_all(dir);
}

// A --screenshot path that cannot be written ends the run with a failure that says why, so
// a script never takes a missing picture for a good one.
void ExpectScreenshotFailsTheRun(const std::filesystem::path& shot, const std::string& reason) {
    Log::Capture log;
    Engine engine(AssetPaths(test::GameAssets()), false);
    RenderOptions options;
    options.windowWidth = 160;
    options.windowHeight = 120;
    options.screenshotPath = shot.string();
    options.screenshotFrame = 1;
    WindowEngine(engine, options);
    engine.Step(1.0 / 60.0);
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(engine.ExitCode(), 1);
    EXPECT_FALSE(std::filesystem::is_regular_file(shot));
    EXPECT_TRUE(log.Contains("Screenshot " + shot.string() + " cannot be written (" + reason + ")"))
        << log.Text();
    EXPECT_FALSE(log.Contains("Screenshot saved")) << log.Text();
    engine.Shutdown();
}

TEST_F(GlRendererInXvfb, ScreenshotThatCannotBeWrittenFailsTheRun) {
    const std::filesystem::path dir = FreshTempFolder("orbrace-gl-bad");
    std::ofstream(dir / "file") << "not a folder";
    ExpectScreenshotFailsTheRun(dir / "file" / "shot.png", "Not a directory");
    std::filesystem::remove_all(dir);
}

// A full disk used to be logged as saved, leave an empty file and end the run with 0.
TEST_F(GlRendererInXvfb, ScreenshotOnAFullDiskFailsTheRun) {
    ExpectScreenshotFailsTheRun("/dev/full", "No space left on device");
}

// Under Xvfb the driver is Mesa's software one, so the window starts at Low by itself; each
// tier, switched to while the game runs, builds its programs and still draws the lit wall,
// Medium and High with the box's shadow on it, Low without a shadow map.
TEST_F(GlRendererInXvfb, EveryQualityTierDrawsTheLitScene) {
    const std::filesystem::path dir = FreshTempFolder("orbrace-gl-quality");
    Engine engine(AssetPaths(test::GameAssets()), false);
    SmallWindowEngine(engine);
    Renderer& gl = *Renderer::Current();
    EXPECT_EQ(gl.Quality(), RenderQuality::Low);
    Scene& scene = *engine.Scenes().ActiveScene();
    // The bluish sky is drawn after the meshes, only where they left the picture empty: the
    // wall covers it all.
    scene.CreateObject("Camera").AddComponent<Camera>().clear = CameraClear::Skybox;
    // The light shines along +z turned 30 degrees to the right, so the box's shadow falls
    // on the wall right of the box (world +x is the screen's right).
    GameObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    sun.AddComponent<Light>().shadowStrength = 1.0f;
    auto material = std::make_shared<Material>("Standard", "Wall");
    material->SetFloat("_Glossiness", 0.0f);
    material->SetColor({0.6f, 0.6f, 0.6f, 1.0f});
    const auto place = [&](const char* name, glm::vec3 at, glm::vec3 scale) {
        PlaceBox(scene, name, at, scale, material);
    };
    place("Wall", {0, 0, 12}, {40, 40, 1});
    place("Box", {0, 0, 6}, {2, 2, 2});
    int step = 0;
    for (RenderQuality quality :
         {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High, RenderQuality::Low}) {
        const bool shadowMap = quality != RenderQuality::Low;
        gl.SetQuality(quality, "the test");
        EXPECT_EQ(gl.Quality(), quality);
        const std::filesystem::path shot = dir / fmt::format("{}{}.png", ++step, EnumName(quality));
        gl.RequestScreenshot(shot.string());
        engine.Step(1.0 / 60.0);
        // The wall far left of the box is lit, the part right of the box in its shadow.
        const test::PictureCheck picture(shot);
        const glm::vec3 lit = picture.At(20, 120);
        EXPECT_GT(lit.r, 90) << EnumName(quality);
        EXPECT_GT(lit.r, lit.b) << EnumName(quality) << ": sky over the wall";
        const glm::vec3 shadowed = picture.At(228, 120);
        if (shadowMap) {
            EXPECT_LT(shadowed.r, lit.r - 40) << EnumName(quality);
        } else {
            EXPECT_NEAR(shadowed.r, lit.r, 8) << EnumName(quality);
        }
    }
    // Asking for no tier of its own goes back to the driver's choice, with its reason.
    gl.SetQuality(RenderQuality::High, "the test");
    Log::Capture log;
    gl.SetQuality(std::nullopt, "the settings");
    EXPECT_EQ(gl.Quality(), RenderQuality::Low);
    EXPECT_FALSE(gl.Display().quality.has_value());
    EXPECT_TRUE(log.Contains("Graphics quality: Low (software renderer ")) << log.Text();
    engine.Shutdown();
    std::filesystem::remove_all(dir);
}

// Low draws no shadow map; a soft dark disc under each mesh that asks for one stands in for
// its shadow, moved away from the light as a shadow on the ground would be. Medium draws the
// shadow map and no discs. Two balls rest on a floor, seen from straight above, the light
// 30 degrees from the vertical towards the top of the picture; only the left ball asks for
// a blob. The spots looked at lie on the floor just past each ball's outline, in its shadow.
TEST_F(GlRendererInXvfb, LowDrawsBlobShadowsInsteadOfTheShadowMap) {
    const std::filesystem::path dir = FreshTempFolder("orbrace-gl-blob");
    Engine engine(AssetPaths(test::GameAssets()), false);
    SmallWindowEngine(engine);
    Renderer& gl = *Renderer::Current();
    Scene& scene = *engine.Scenes().ActiveScene();
    GameObject& eye = scene.CreateObject("Camera");
    eye.GetTransform().SetPosition({0, 12, 0});
    eye.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    eye.AddComponent<Camera>().clear = CameraClear::SolidColor;
    GameObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(1, 0, 0)));
    sun.AddComponent<Light>().shadowStrength = 1.0f;
    auto material = std::make_shared<Material>("Standard", "Grey");
    material->SetFloat("_Glossiness", 0.0f);
    material->SetColor({0.6f, 0.6f, 0.6f, 1.0f});
    PlaceBox(scene, "Floor", {0, 0, 0}, {40, 1, 40}, material);
    for (const float x : {-3.0f, 3.0f}) {
        MeshRenderer& ball = PlaceBox(scene, "Ball", {x, 1.5f, 0}, {2, 2, 2}, material);
        ball.SetShape(PrimitiveMesh::Sphere);
        ball.blobShadow = x < 0.0f;
    }
    struct Seen {
        glm::vec3 blobBall, plainBall, floor;
    };
    const auto look = [&](RenderQuality quality) {
        gl.SetQuality(quality, "the test");
        const std::filesystem::path shot = dir / fmt::format("{}.png", EnumName(quality));
        gl.RequestScreenshot(shot.string());
        engine.Step(1.0 / 60.0);
        const test::PictureCheck picture(shot);
        return Seen{picture.At(106, 94), picture.At(214, 94), picture.At(160, 200)};
    };
    const Seen low = look(RenderQuality::Low);
    EXPECT_LT(low.blobBall.r, low.floor.r - 25);
    EXPECT_NEAR(low.plainBall.r, low.floor.r, 8) << "a shadow map at Low";
    const Seen medium = look(RenderQuality::Medium);
    EXPECT_LT(medium.plainBall.r, medium.floor.r - 25) << "no shadow map at Medium";
    EXPECT_NEAR(medium.blobBall.r, medium.plainBall.r, 12) << "a blob at Medium";
    engine.Shutdown();
    std::filesystem::remove_all(dir);
}

// A box behind the camera costs no triangles, and of a large ground only the pieces in view
// are drawn; the wall in view still is, whole.
TEST_F(GlRendererInXvfb, MeshesOutOfViewAreNotDrawn) {
    Engine engine(AssetPaths(test::GameAssets()), false);
    SmallWindowEngine(engine);
    Renderer& gl = *Renderer::Current();
    Scene& scene = *engine.Scenes().ActiveScene();
    auto& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    camera.clear = CameraClear::SolidColor;
    camera.farClip = 200.0f;
    auto material = std::make_shared<Material>("Standard", "Grey");
    const auto place = [&](const char* name, glm::vec3 at, glm::vec3 scale) -> MeshRenderer& {
        return PlaceBox(scene, name, at, scale, material);
    };
    place("Wall", {0, 0, 12}, {4, 4, 1});
    place("Behind", {0, 0, -12}, {4, 4, 1});
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(gl.Stats().trianglesDrawn, 12);

    // 128 x 128 cells of 10 units, the camera 2 units above a corner looking along its edge.
    const std::vector<float> heights(129 * 129, -2.0f);
    auto ground = Mesh::HeightField(1280.0f, 1280.0f, 129, 129, heights, {1.0f, 1.0f});
    const long groundTriangles = static_cast<long>(ground->Indices().size() / 3);
    MeshRenderer& floor = place("Ground", {630, 0, 630}, {1, 1, 1});
    floor.SetMeshFile(std::move(ground));
    engine.Step(1.0 / 60.0);
    const long drawn = gl.Stats().trianglesDrawn - 12;
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, groundTriangles / 4);
    engine.Shutdown();
}

}  // namespace
}  // namespace orbrace
