/*
 * Opens the window, sets up the GL objects in its context and then draws a frame per Render call:
 * scene, overlay, screenshots, buffer swap. Create runs the constructor and then Init, and hands
 * out a renderer only if both window and programs succeed. The passes share frameData_, resources_
 * and the meshes gathered for the frame, so DrawScene fills these before the passes that read
 * them. Changing quality swaps the lighting programs and sets up the shadow pass and scene target
 * again, or keeps the old tier if the programs fail.
 */
#include "platform/render/gl/GlRenderer.h"

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderQualityChoice.h"
#include "platform/render/Screen.h"

namespace orbrace {

Result<std::unique_ptr<GlRenderer>> GlRenderer::Create(const RenderOptions& options) {
    using R = Result<std::unique_ptr<GlRenderer>>;
    auto window = SdlWindow::Open(options);
    if (!window) {
        return R::Failure(window.ErrorMessage());
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(std::move(window.Value()), options));
    if (!renderer->Init()) {
        return R::Failure("The renderer's shaders cannot be built; run with --headless");
    }
    return R(std::move(renderer));
}

GlRenderer::GlRenderer(std::unique_ptr<SdlWindow> window, const RenderOptions& options)
    : window_(std::move(window)), options_(options) {
    display_ = options;
    display_.fullscreen = window_->Fullscreen();
    // The callback holds this, which stays valid because the renderer lives on the heap and owns
    // the window.
    window_->SetOnFullscreenKey([this](bool fullscreen) { FullscreenChangedByKey(fullscreen); });
}

void GlRenderer::ApplyDisplay(const RenderOptions& display) {
    window_->SetVsync(display.vsync);
    if (!display.fullscreen) {
        // Leaving fullscreen goes back to the size asked for.
        window_->SetWindowedSize(display.windowWidth, display.windowHeight);
    }
    window_->SetFullscreen(display.fullscreen);
    KeepDisplay(display);
    // The window has the last word: if the switch did not happen, display_ still holds the mode
    // really in use.
    display_.fullscreen = window_->Fullscreen();
}

std::vector<glm::ivec2> GlRenderer::WindowSizesThatFit() const {
    const glm::ivec2 limit = window_->LargestWindowSize();
    std::vector<glm::ivec2> sizes;
    for (const glm::ivec2& size : CommonWindowSizes()) {
        if (size.x <= limit.x && size.y <= limit.y) {
            sizes.push_back(size);
        }
    }
    // The result is never empty: if every common size exceeds the limit, the limit itself is
    // offered.
    if (sizes.empty()) {
        sizes.push_back(limit);
    }
    return sizes;
}

bool GlRenderer::Init() {
    const auto text = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s != nullptr ? s : "?");
    };
    driverName_ = text(GL_RENDERER);
    Log::Info("OpenGL {} on {}", text(GL_VERSION), driverName_);
    const RenderQualityChoice choice =
        RenderQualityChoice::Choose(options_.quality, options_.qualityFrom, driverName_);
    Log::Info("{}", choice.LogLine());
    quality_ = choice.quality;
    const RenderFeatures features = RenderQualityChoice::FeaturesOf(quality_);
    if (!resources_.Init(features)) {
        return false;
    }
    meshes_.Init();
    billboardPass_.Init();
    blobShadowPass_.Init();
    overlayPass_.Init();
    shadowPass_.Init(features.shadowMapSize);
    sceneTarget_.Init(features.samples);
    // stats_ is a member reset by assignment, so this pointer holds for every frame.
    frameData_.stats = &stats_;
    Screen::SetSize(window_->Width(), window_->Height());
    return true;
}

// The GL objects are members declared after the window, so they go before its context.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::RequestScreenshot(const std::string& path) {
    screenshot_.Request(path);
    return true;
}

void GlRenderer::SetQuality(std::optional<RenderQuality> asked, std::string_view from) {
    // Runs before the early returns, so a request that changes nothing or fails is passed on as
    // well.
    KeepAskedQuality(asked, from);
    const RenderQualityChoice choice = RenderQualityChoice::Choose(asked, from, driverName_);
    if (choice.quality == quality_) {
        return;
    }
    if (!ApplyQuality(choice.quality)) {
        Log::Warning("Graphics quality {} cannot be drawn here; staying at {}",
                     RenderQualityChoice::Label(choice.quality),
                     RenderQualityChoice::Label(quality_));
        return;
    }
    quality_ = choice.quality;
    Log::Info("{}", choice.LogLine());
}

bool GlRenderer::ApplyQuality(RenderQuality quality) {
    const RenderFeatures features = RenderQualityChoice::FeaturesOf(quality);
    // The step that can fail goes first, so a failure leaves the shadow pass and scene target at
    // the tier in use.
    if (!resources_.SetLighting(features)) {
        return false;
    }
    shadowPass_.Init(features.shadowMapSize);
    sceneTarget_.Init(features.samples);
    return true;
}

void GlRenderer::PollInput() {
    SdlWindow::PumpEvents();
}

void GlRenderer::Render() {
    const auto sceneStart = GlFrame::Clock::now();
    ++frame_;
    stats_ = RenderStats{};
    frameData_.driverMs = 0.0;
    const int width = window_->Width();
    const int height = window_->Height();
    Screen::SetSize(width, height);
    // About every ten seconds at 60 frames a second. It must precede Gather, whose items point to
    // cached materials that the purge may erase.
    if (frame_ % 600 == 0) {
        resources_.PurgeDead();
    }

    Camera* camera = Camera::Main();
    Light* light = Light::Main();
    const GLuint target = camera != nullptr ? sceneTarget_.Bind(width, height) : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the depth mask, so leftovers from the previous frame could
    // make it clear only partly.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (camera == nullptr) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        DrawScene(*camera, light, target, width, height);
    }
    stats_.sceneMs = GlFrame::MillisecondsSince(sceneStart);

    const auto overlayStart = GlFrame::Clock::now();
    DrawOverlay();
    stats_.overlayMs = GlFrame::MillisecondsSince(overlayStart);
    stats_.driverMs = frameData_.driverMs;

    const auto presentStart = GlFrame::Clock::now();
    // Read before the swap, after which the back buffer's contents are undefined.
    TakeScreenshots();
    window_->SwapBuffers();
    stats_.presentMs = GlFrame::MillisecondsSince(presentStart);
}

void GlRenderer::DrawScene(Camera& camera, Light* light, GLuint target, int width, int height) {
    frameData_.camera = &camera;
    frameData_.light = light;
    frameData_.viewProjection = camera.ViewProjection(Screen::Aspect());
    frameData_.shadowsOn = false;
    const bool shadows = light != nullptr && light->shadows && shadowPass_.Available();
    // The projection comes before Gather, which selects casters by frameData_.lightViewProjection.
    if (shadows) {
        GlShadowPass::Project(*light, camera, frameData_);
    }
    const RenderFeatures features = RenderQualityChoice::FeaturesOf(quality_);
    const GlMeshBatches::View view{&camera, frameData_.viewProjection,
                                   shadows ? &frameData_.lightViewProjection : nullptr,
                                   features.coarseSmallShapes, static_cast<float>(height)};
    meshes_.Gather(view, resources_, stats_);
    if (shadows) {
        shadowPass_.Draw(meshes_, resources_, frameData_);
        // The shadow pass draws into its own map, so the scene's framebuffer and viewport are set
        // again.
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
    }
    const glm::vec4 bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const GLuint shadowMap = shadowPass_.DepthTexture();
    opaquePass_.Draw(meshes_, shadowMap, resources_, frameData_);
    if (camera.clear == CameraClear::Skybox) {
        skyPass_.Draw(resources_, frameData_);
    }
    // The light asks for shadows but the shadow pass is not available, so blobs stand in.
    if (light != nullptr && light->shadows && !shadows) {
        blobShadowPass_.Draw(resources_, frameData_);
    }
    transparentPass_.Draw(meshes_, shadowMap, resources_, frameData_);
    billboardPass_.Draw(resources_, frameData_);
    GlSceneTarget::Resolve(target, width, height);
}

void GlRenderer::DrawOverlay() {
    overlayPass_.Draw(overlay_, resources_, frameData_);
    // Commands last one frame; clearing waits for the draw, whose ranges point into them.
    overlay_.Clear();
}

void GlRenderer::TakeScreenshots() {
    // frame_ is raised before drawing, so 1 names the first frame and 0 asks for none.
    if (options_.screenshotFrame > 0 && frame_ == options_.screenshotFrame &&
        !options_.screenshotPath.empty()) {
        GlScreenshot::SaveForRun(*window_, options_.screenshotPath);
    }
    screenshot_.SaveRequested(*window_);
}

}  // namespace orbrace
