#include "platform/render/gl/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/gl/GlShaders.h"
#include "platform/ui/Screen.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace orbrace {

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

void SetMatrix(GlProgram& program, const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(program.Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

void SetVec3(GlProgram& program, const char* name, const glm::vec3& v) {
    glUniform3fv(program.Uniform(name), 1, glm::value_ptr(v));
}

// A name for an F12 picture in the pictures folder that no earlier picture has: the local
// time to the millisecond, and a number after it when that is taken too.
std::string FreshScreenshotPath() {
    const char* dir = std::getenv("XDG_PICTURES_DIR");
    const std::filesystem::path folder = (dir != nullptr && *dir != '\0') ? dir : ".";
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&seconds));
    const std::string base = fmt::format("orbrace-{}-{:03}", stamp, millis);
    std::filesystem::path path = folder / (base + ".png");
    for (int n = 2; std::filesystem::exists(path); ++n) {
        path = folder / fmt::format("{}-{}.png", base, n);
    }
    return path.string();
}

}  // namespace

Result<std::unique_ptr<GlRenderer>> GlRenderer::Create(const RenderOptions& options) {
    using R = Result<std::unique_ptr<GlRenderer>>;
    auto window = SdlWindow::Open(options);
    if (!window) {
        return R::Failure(window.ErrorMessage());
    }
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(std::move(window.Value()), options));
    if (!renderer->Init()) {
        return R::Failure("The renderer's shaders cannot be built; run with --headless");
    }
    return R(std::move(renderer));
}

GlRenderer::GlRenderer(std::unique_ptr<SdlWindow> window, const RenderOptions& options)
    : window_(std::move(window)), options_(options) {}

bool GlRenderer::Init() {
    const auto text = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s != nullptr ? s : "?");
    };
    Log::Info("OpenGL {} on {}", text(GL_VERSION), text(GL_RENDERER));
    using namespace gl_shaders;
    standard_ = std::make_unique<GlProgram>("Standard", MESH_VERTEX, STANDARD_FRAGMENT);
    unlit_ = std::make_unique<GlProgram>("Unlit", MESH_VERTEX, UNLIT_FRAGMENT);
    shadow_ = std::make_unique<GlProgram>("Shadow", SHADOW_VERTEX, SHADOW_FRAGMENT);
    sky_ = std::make_unique<GlProgram>("Sky", SKY_VERTEX, SKY_FRAGMENT);
    billboard_ = std::make_unique<GlProgram>("Particles", BILLBOARD_VERTEX, BILLBOARD_FRAGMENT);
    overlayProgram_ = std::make_unique<GlProgram>("Overlay", OVERLAY_VERTEX, OVERLAY_FRAGMENT);
    text_ = std::make_unique<GlProgram>("Text", OVERLAY_VERTEX, TEXT_FRAGMENT);
    for (GlProgram* p : {standard_.get(), unlit_.get(), shadow_.get(), sky_.get(), billboard_.get(),
                         overlayProgram_.get(), text_.get()}) {
        if (!p->Ok()) {
            return false;
        }
    }

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceBuffer_);

    glGenVertexArrays(1, &billboardVao_);
    glGenBuffers(1, &billboardBuffer_);
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer_);
    const auto bStride = static_cast<GLsizei>(sizeof(BillboardVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, bStride,
                          Offset(offsetof(BillboardVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, bStride, Offset(offsetof(BillboardVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, bStride,
                          Offset(offsetof(BillboardVertex, color)));

    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayBuffer_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
    const auto oStride = static_cast<GLsizei>(sizeof(OverlayVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, oStride,
                          Offset(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, oStride, Offset(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, oStride,
                          Offset(offsetof(OverlayVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, oStride,
                          Offset(offsetof(OverlayVertex, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, oStride,
                          Offset(offsetof(OverlayVertex, shape)));
    glBindVertexArray(0);

    glGenTextures(1, &shadowDepth_);
    glBindTexture(GL_TEXTURE_2D, shadowDepth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SHADOW_SIZE, SHADOW_SIZE, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("The shadow map cannot be made; shadows are off");
        glDeleteFramebuffers(1, &shadowFbo_);
        shadowFbo_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    sceneSamples_ = std::min(WANTED_SAMPLES, static_cast<int>(most));
    if (sceneSamples_ < 2) {
        sceneSamples_ = 0;
        Log::Info("Multisampling is not available here; edges are not smoothed");
    }
    Screen::SetSize(window_->Width(), window_->Height());
    return true;
}

GlRenderer::~GlRenderer() {
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
    }
    for (auto& [texture, gpu] : textures_) {
        glDeleteTextures(1, &gpu.id);
    }
    const GLuint buffers[] = {instanceBuffer_, billboardBuffer_, overlayBuffer_};
    glDeleteBuffers(3, buffers);
    const GLuint arrays[] = {emptyVao_, billboardVao_, overlayVao_};
    glDeleteVertexArrays(3, arrays);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteTextures(1, &shadowDepth_);
    if (shadowFbo_ != 0) {
        glDeleteFramebuffers(1, &shadowFbo_);
    }
    DeleteSceneTarget();
    // Programs go before the window (and its context).
    standard_.reset();
    unlit_.reset();
    shadow_.reset();
    sky_.reset();
    billboard_.reset();
    overlayProgram_.reset();
    text_.reset();
}

bool GlRenderer::RequestScreenshot(const std::string& path) {
    pendingScreenshot_ = path;
    return true;
}

void GlRenderer::PollInput() {
    SdlWindow::PumpEvents();
}

// The scene is drawn into a multisampled framebuffer of our own and resolved into the
// window: a multisampled window visual is not offered by every driver, and some (Mesa's
// software one on a virtual X server) offer one that does not smooth anything.
GLuint GlRenderer::SceneTarget(int width, int height) {
    if (sceneSamples_ == 0) {
        return 0;
    }
    if (sceneFbo_ != 0 && sceneSize_ == glm::ivec2(width, height)) {
        return sceneFbo_;
    }
    DeleteSceneTarget();
    sceneSize_ = {width, height};
    glGenRenderbuffers(1, &sceneColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, sceneSamples_, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, sceneSamples_, GL_DEPTH_COMPONENT24, width,
                                     height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Info("{}x multisampling is refused here; edges are not smoothed", sceneSamples_);
        DeleteSceneTarget();
        sceneSamples_ = 0;
        return 0;
    }
    return sceneFbo_;
}

void GlRenderer::ResolveScene(GLuint target, int width, int height) {
    if (target == 0) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::DeleteSceneTarget() {
    if (sceneFbo_ != 0) {
        glDeleteFramebuffers(1, &sceneFbo_);
    }
    const GLuint buffers[] = {sceneColor_, sceneDepth_};
    glDeleteRenderbuffers(2, buffers);
    sceneFbo_ = 0;
    sceneColor_ = 0;
    sceneDepth_ = 0;
}

// --- resources ------------------------------------------------------------------------

GlRenderer::GpuMesh& GlRenderer::MeshFor(const Mesh& mesh) {
    GpuMesh& gpu = meshes_[&mesh];
    if (gpu.version == mesh.Version()) {
        return gpu;
    }
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));
    for (GLuint i = 3; i < 10; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.Indices().size());
    gpu.version = mesh.Version();
    return gpu;
}

void GlRenderer::BindInstances(const GpuMesh& mesh, GLint firstInstance) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t base = static_cast<size_t>(firstInstance) * sizeof(Instance);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    for (GLuint i = 0; i < 4; ++i) {
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(Instance, model) + i * sizeof(glm::vec4)));
    }
    for (GLuint i = 0; i < 3; ++i) {
        glVertexAttribPointer(
            7 + i, 3, GL_FLOAT, GL_FALSE, stride,
            Offset(base + offsetof(Instance, normalMatrix) + i * sizeof(glm::vec3)));
    }
}

GLuint GlRenderer::TextureFor(const TextureRef& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0 ||
        texture->Pixels().size() <
            static_cast<size_t>(texture->Width()) * static_cast<size_t>(texture->Height()) * 4) {
        return whiteTexture_;
    }
    GpuTexture& gpu = textures_[texture.get()];
    if (gpu.id != 0 && gpu.version == texture->Version() && !gpu.owner.expired()) {
        return gpu.id;
    }
    if (gpu.id == 0) {
        glGenTextures(1, &gpu.id);
    }
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->Pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    const bool tiny = texture->Width() <= 4 && texture->Height() <= 4;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    tiny ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, tiny ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gpu.version = texture->Version();
    gpu.owner = texture;
    return gpu.id;
}

GlProgram* GlRenderer::ProgramFor(const std::string& shader) {
    if (shader == "Standard") {
        return standard_.get();
    }
    if (shader == "Unlit") {
        return unlit_.get();
    }
    if (!warnedShaders_[shader]) {
        warnedShaders_[shader] = true;
        Log::Warning("Shader \"{}\" is not known; drawing with \"Standard\"", shader);
    }
    return standard_.get();
}

const GlRenderer::GpuMaterial& GlRenderer::MaterialFor(const MaterialRef& material) {
    GpuMaterial& gpu = materials_[material.get()];
    if (gpu.version == material->Version() && !gpu.owner.expired()) {
        return gpu;
    }
    gpu = GpuMaterial{};
    gpu.program = ProgramFor(material->Shader());
    GlProgram& p = *gpu.program;
    // Defaults first, so one material never inherits another's uniforms.
    gpu.colors.emplace_back(p.Uniform("_Color"), glm::vec4(1.0f));
    gpu.colors.emplace_back(p.Uniform("_EmissionColor"), glm::vec4(0.0f));
    gpu.floats.emplace_back(p.Uniform("_Glossiness"), 0.5f);
    for (const auto& [name, value] : material->Colors()) {
        const GLint location = p.Uniform(name);
        auto it = std::find_if(gpu.colors.begin(), gpu.colors.end(),
                               [location](const auto& c) { return c.first == location; });
        if (it != gpu.colors.end()) {
            it->second = value;
        } else if (location >= 0) {
            gpu.colors.emplace_back(location, value);
        }
    }
    for (const auto& [name, value] : material->Floats()) {
        const GLint location = p.Uniform(name);
        auto it = std::find_if(gpu.floats.begin(), gpu.floats.end(),
                               [location](const auto& f) { return f.first == location; });
        if (it != gpu.floats.end()) {
            it->second = value;
        } else if (location >= 0) {
            gpu.floats.emplace_back(location, value);
        }
    }
    std::erase_if(gpu.colors, [](const auto& c) { return c.first < 0; });
    std::erase_if(gpu.floats, [](const auto& f) { return f.first < 0; });
    gpu.mainTexture = material->GetTexture("_MainTex");
    gpu.transparent = material->Color().a < 0.999f;
    gpu.version = material->Version();
    gpu.owner = material;
    return gpu;
}

void GlRenderer::ApplyMaterial(const GpuMaterial& material) {
    for (const auto& [location, value] : material.colors) {
        glUniform4fv(location, 1, glm::value_ptr(value));
    }
    for (const auto& [location, value] : material.floats) {
        glUniform1f(location, value);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(material.mainTexture));
}

template <class Call>
void GlRenderer::Timed(Call&& call) {
    const auto start = Clock::now();
    call();
    driverMs_ += MillisecondsSince(start);
    ++stats_.drawCalls;
}

void GlRenderer::PurgeDeadResources() {
    std::erase_if(materials_, [](const auto& entry) { return entry.second.owner.expired(); });
    std::erase_if(textures_, [](auto& entry) {
        if (!entry.second.owner.expired()) {
            return false;
        }
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}

// --- the frame ------------------------------------------------------------------------

void GlRenderer::Render() {
    const auto sceneStart = Clock::now();
    ++frame_;
    stats_ = RenderStats{};
    driverMs_ = 0.0;
    const int width = window_->Width();
    const int height = window_->Height();
    Screen::SetSize(width, height);
    if (frame_ % 600 == 0) {
        PurgeDeadResources();
    }

    Camera* camera = Camera::Main();
    Light* light = Light::Main();
    const GLuint target = camera != nullptr ? SceneTarget(width, height) : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (camera == nullptr) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        const glm::mat4 viewProjection = camera->ViewProjection(Screen::Aspect());
        GatherMeshes(*camera);
        shadowsOn_ = false;
        if (light != nullptr && light->shadows && shadowFbo_ != 0) {
            DrawShadowMap(*light, *camera);
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            glViewport(0, 0, width, height);
        }
        const glm::vec4 bg = camera->backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (camera->clear == CameraClear::Skybox) {
            DrawSky(*camera, viewProjection, light);
        }
        DrawMeshes(*camera, viewProjection, light);
        DrawBillboards(*camera, viewProjection);
        ResolveScene(target, width, height);
    }
    stats_.sceneMs = MillisecondsSince(sceneStart);

    const auto overlayStart = Clock::now();
    DrawOverlay();
    overlay_.Clear();
    stats_.overlayMs = MillisecondsSince(overlayStart);
    stats_.driverMs = driverMs_;

    const auto presentStart = Clock::now();
    if (options_.screenshotFrame > 0 && frame_ == options_.screenshotFrame &&
        !options_.screenshotPath.empty()) {
        // A run asked for a picture fails without one, so a script notices.
        const bool saved = SaveFramebuffer(options_.screenshotPath);
        Engine::Current().RequestQuit(saved ? 0 : 1);
    }
    // A press while another picture is asked for waits for the next frame.
    if (pendingScreenshot_.empty() && window_->TakeScreenshotKey()) {
        pendingScreenshot_ = FreshScreenshotPath();
    }
    if (!pendingScreenshot_.empty()) {
        SaveFramebuffer(pendingScreenshot_);
        pendingScreenshot_.clear();
    }
    window_->SwapBuffers();
    stats_.presentMs = MillisecondsSince(presentStart);
}

void GlRenderer::GatherMeshes(const Camera& camera) {
    opaque_.clear();
    transparent_.clear();
    const glm::vec3 eye = camera.GetTransform().Position();
    const glm::vec3 forward = camera.GetTransform().Forward();
    for (MeshRenderer* renderer : SceneManager::Instance().FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->Enabled()) {
            continue;
        }
        const std::shared_ptr<const Mesh> mesh = renderer->GetMesh();
        const glm::mat4 model = renderer->GetTransform().LocalToWorldMatrix();
        const float depth = glm::dot(glm::vec3(model[3]) - eye, forward);
        for (const MaterialRef& material : renderer->SharedMaterials()) {
            if (!material) {
                continue;
            }
            const GpuMaterial& gpu = MaterialFor(material);
            DrawItem item{
                material.get(),          &gpu, mesh.get(), model, depth, renderer->castShadows,
                renderer->receiveShadows};
            (gpu.transparent ? transparent_ : opaque_).push_back(item);
        }
    }
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        return std::tie(a.gpu->program, a.gpu, a.mesh, a.castShadows, a.receiveShadows) <
               std::tie(b.gpu->program, b.gpu, b.mesh, b.castShadows, b.receiveShadows);
    });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

    // One instance buffer for the frame: the opaque batches, then each transparent draw.
    instances_.clear();
    batches_.clear();
    for (const DrawItem& item : opaque_) {
        const bool extends = !batches_.empty() && batches_.back().gpu == item.gpu &&
                             batches_.back().mesh == item.mesh &&
                             batches_.back().castShadows == item.castShadows &&
                             batches_.back().receiveShadows == item.receiveShadows;
        if (!extends) {
            batches_.push_back({item.gpu, item.mesh, static_cast<GLint>(instances_.size()), 0,
                                item.castShadows, item.receiveShadows});
        }
        ++batches_.back().count;
        instances_.push_back({item.model, glm::transpose(glm::inverse(glm::mat3(item.model)))});
    }
    for (const DrawItem& item : transparent_) {
        instances_.push_back({item.model, glm::transpose(glm::inverse(glm::mat3(item.model)))});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
    stats_.meshesDrawn = static_cast<int>(instances_.size());
}

void GlRenderer::DrawShadowMap(const Light& light, const Camera& camera) {
    const glm::vec3 direction = glm::normalize(light.Direction());
    const float range = std::max(light.shadowDistance, 1.0f);
    const Transform& view = camera.GetTransform();
    // The shadowed area is a square around the part of the ground in front of the camera.
    const glm::vec3 center = view.Position() + view.Forward() * (range * 0.4f);
    const glm::vec3 up = std::abs(direction.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float reach = range * 2.0f;
    const glm::mat4 lightView = glm::lookAt(center - direction * reach, center, up);
    const float half = range * 0.6f;
    lightViewProjection_ = glm::ortho(-half, half, -half, half, 0.1f, reach * 2.0f) * lightView;
    shadowsOn_ = true;
    shadowStrength_ = std::clamp(light.shadowStrength, 0.0f, 1.0f);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, SHADOW_SIZE, SHADOW_SIZE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(shadow_->Id());
    SetMatrix(*shadow_, "uLightViewProjection", lightViewProjection_);
    for (const Batch& batch : batches_) {
        if (!batch.castShadows) {
            continue;
        }
        const GpuMesh& mesh = MeshFor(*batch.mesh);
        BindInstances(mesh, batch.firstInstance);
        Timed([&] {
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                    batch.count);
        });
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::DrawSky(const Camera& camera, const glm::mat4& viewProjection,
                         const Light* light) {
    MaterialRef sky = RenderSettings::Skybox();
    if (!sky) {
        sky = RenderSettings::DefaultSkybox();
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(sky_->Id());
    SetMatrix(*sky_, "uInverseViewProjection", glm::inverse(viewProjection));
    SetVec3(*sky_, "uCameraPosition", camera.GetTransform().Position());
    SetVec3(*sky_, "uLightDirection",
            light != nullptr ? glm::normalize(light->Direction()) : glm::vec3(0.0f, -1.0f, 0.0f));
    const auto color = [&](const char* name, const glm::vec4& fallback) {
        glUniform4fv(sky_->Uniform(name), 1,
                     glm::value_ptr(sky->HasColor(name) ? sky->GetColor(name) : fallback));
    };
    color("_TopColor", {0.22f, 0.42f, 0.78f, 1.0f});
    color("_HorizonColor", {0.78f, 0.86f, 0.95f, 1.0f});
    color("_BottomColor", {0.36f, 0.36f, 0.40f, 1.0f});
    color("_SunColor", light != nullptr
                           ? glm::vec4(glm::vec3(light->color) * light->intensity, 1.0f)
                           : glm::vec4(0.0f));
    glUniform1f(sky_->Uniform("_Exponent"),
                sky->HasFloat("_Exponent") ? sky->GetFloat("_Exponent") : 0.6f);
    glUniform1f(sky_->Uniform("_SunSize"),
                sky->HasFloat("_SunSize") ? sky->GetFloat("_SunSize") : 0.03f);
    glBindVertexArray(emptyVao_);
    Timed([&] { glDrawArrays(GL_TRIANGLES, 0, 3); });
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawMeshes(const Camera& camera, const glm::mat4& viewProjection,
                            const Light* light) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The camera's view mirrors z (see Camera::ViewMatrix), which turns winding around.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    const glm::vec3 lightDirection =
        light != nullptr ? glm::normalize(light->Direction()) : glm::vec3(0.0f, -1.0f, 0.0f);
    const glm::vec3 lightColor = light != nullptr && light->Enabled()
                                     ? glm::vec3(light->color) * light->intensity
                                     : glm::vec3(0.0f);
    GlProgram* bound = nullptr;
    const auto use = [&](GlProgram* program, bool receiveShadows) {
        if (program != bound) {
            bound = program;
            glUseProgram(program->Id());
            SetMatrix(*program, "uViewProjection", viewProjection);
            SetMatrix(*program, "uLightViewProjection", lightViewProjection_);
            SetVec3(*program, "uLightDirection", lightDirection);
            SetVec3(*program, "uLightColor", lightColor);
            SetVec3(*program, "uAmbient", RenderSettings::AmbientColor());
            SetVec3(*program, "uCameraPosition", camera.GetTransform().Position());
            glUniform1i(program->Uniform("_MainTex"), 0);
            glUniform1i(program->Uniform("uShadowMap"), 1);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, shadowDepth_);
        }
        glUniform1f(program->Uniform("uShadowStrength"),
                    shadowsOn_ && receiveShadows ? shadowStrength_ : 0.0f);
    };
    const GpuMaterial* applied = nullptr;
    for (const Batch& batch : batches_) {
        use(batch.gpu->program, batch.receiveShadows);
        if (applied != batch.gpu) {
            ApplyMaterial(*batch.gpu);
            applied = batch.gpu;
        }
        const GpuMesh& mesh = MeshFor(*batch.mesh);
        BindInstances(mesh, batch.firstInstance);
        Timed([&] {
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                    batch.count);
        });
    }
    // Transparent meshes: back to front, blended, without writing depth.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    GLint instance = static_cast<GLint>(opaque_.size());
    for (const DrawItem& item : transparent_) {
        use(item.gpu->program, item.receiveShadows);
        ApplyMaterial(*item.gpu);
        const GpuMesh& mesh = MeshFor(*item.mesh);
        BindInstances(mesh, instance++);
        Timed([&] {
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, 1);
        });
    }
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

void GlRenderer::DrawBillboards(const Camera& camera, const glm::mat4& viewProjection) {
    billboardVertices_.clear();
    billboardRanges_.clear();
    const Transform& view = camera.GetTransform();
    const glm::vec3 eye = view.Position();
    const glm::vec3 forward = view.Forward();
    const glm::vec3 right = view.Right();
    const glm::vec3 up = view.Up();
    const auto quad = [this](const glm::vec3 corners[4], const glm::vec2 uvs[4],
                             const glm::vec4& color) {
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i : order) {
            billboardVertices_.push_back({corners[i], uvs[i], color});
        }
    };
    for (ParticleSystem* system : SceneManager::Instance().FindObjectsOfType<ParticleSystem>()) {
        if (!system->Enabled() || system->Particles().empty()) {
            continue;
        }
        const TextureRef texture =
            system->material ? system->material->GetTexture("_MainTex") : nullptr;
        const glm::vec4 tint = system->material ? system->material->Color() : glm::vec4(1.0f);
        BillboardRange range{glm::dot(system->GetTransform().Position() - eye, forward),
                             0,
                             TextureFor(texture),
                             system->additive,
                             texture == nullptr,
                             static_cast<GLint>(billboardVertices_.size()),
                             0};
        const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (const ParticleSystem::Particle& p : system->Particles()) {
            const float half = system->SizeAt(p) * 0.5f;
            const glm::vec3 r = right * half;
            const glm::vec3 u = up * half;
            const glm::vec3 corners[4] = {p.position - r - u, p.position + r - u,
                                          p.position + r + u, p.position - r + u};
            quad(corners, uvs, system->ColorAt(p.age / p.lifetime) * tint);
        }
        stats_.particlesDrawn += static_cast<int>(system->Particles().size());
        range.count = static_cast<GLsizei>(billboardVertices_.size()) - range.first;
        billboardRanges_.push_back(range);
    }
    for (SpriteRenderer* sprite : SceneManager::Instance().FindObjectsOfType<SpriteRenderer>()) {
        if (!sprite->Enabled() || sprite->Color().a <= 0.0f) {
            continue;
        }
        const glm::mat4 model = sprite->GetTransform().LocalToWorldMatrix();
        const glm::vec2 half = sprite->LocalSize() * 0.5f;
        const glm::vec3 corners[4] = {glm::vec3(model * glm::vec4(-half.x, -half.y, 0, 1)),
                                      glm::vec3(model * glm::vec4(half.x, -half.y, 0, 1)),
                                      glm::vec3(model * glm::vec4(half.x, half.y, 0, 1)),
                                      glm::vec3(model * glm::vec4(-half.x, half.y, 0, 1))};
        const float u0 = sprite->flipX ? 1.0f : 0.0f;
        const float u1 = 1.0f - u0;
        const float vTop = sprite->flipY ? 1.0f : 0.0f;
        const float vBottom = 1.0f - vTop;
        const glm::vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
        BillboardRange range{glm::dot(glm::vec3(model[3]) - eye, forward),
                             sprite->sortingOrder,
                             TextureFor(sprite->Sprite()),
                             sprite->additive,
                             false,
                             static_cast<GLint>(billboardVertices_.size()),
                             6};
        quad(corners, uvs, sprite->Color());
        billboardRanges_.push_back(range);
    }
    if (billboardRanges_.empty()) {
        return;
    }
    std::stable_sort(billboardRanges_.begin(), billboardRanges_.end(),
                     [](const BillboardRange& a, const BillboardRange& b) {
                         return a.order != b.order ? a.order < b.order : a.depth > b.depth;
                     });
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(billboardVertices_.size() * sizeof(BillboardVertex)),
                 billboardVertices_.data(), GL_STREAM_DRAW);
    glUseProgram(billboard_->Id());
    SetMatrix(*billboard_, "uViewProjection", viewProjection);
    glUniform1i(billboard_->Uniform("uTexture"), 0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    for (const BillboardRange& range : billboardRanges_) {
        glBlendFunc(GL_SRC_ALPHA, range.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glUniform1f(billboard_->Uniform("uSoftDot"), range.softDot ? 1.0f : 0.0f);
        glBindTexture(GL_TEXTURE_2D, range.texture);
        Timed([&] { glDrawArrays(GL_TRIANGLES, range.first, range.count); });
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlRenderer::DrawOverlay() {
    const auto& commands = overlay_.Commands();
    if (commands.empty()) {
        return;
    }
    overlayVertices_.clear();
    overlayRanges_.clear();
    const auto corner = [this](const glm::vec2& p, const glm::vec2& uv, const glm::vec4& color,
                               const glm::vec2& local, const glm::vec3& shape) {
        overlayVertices_.push_back({p, uv, color, local, shape});
    };
    const auto addQuad = [&](const glm::vec4& rect, const glm::vec4& uvRect, const glm::vec4& color,
                             float radius) {
        const glm::vec2 h{rect.z * 0.5f, rect.w * 0.5f};
        const glm::vec3 shape{h, radius};
        const glm::vec2 p0{rect.x, rect.y};
        const glm::vec2 p1{rect.x + rect.z, rect.y + rect.w};
        corner(p0, {uvRect.x, uvRect.y}, color, -h, shape);
        corner({p1.x, p0.y}, {uvRect.z, uvRect.y}, color, {h.x, -h.y}, shape);
        corner(p1, {uvRect.z, uvRect.w}, color, h, shape);
        corner(p0, {uvRect.x, uvRect.y}, color, -h, shape);
        corner(p1, {uvRect.z, uvRect.w}, color, h, shape);
        corner({p0.x, p1.y}, {uvRect.x, uvRect.w}, color, {-h.x, h.y}, shape);
    };
    for (const Overlay::Command& c : commands) {
        const auto first = static_cast<GLint>(overlayVertices_.size());
        if (c.kind == Overlay::Command::Kind::Text) {
            const glm::vec2 origin{c.rect.x, c.rect.y};
            for (const TextQuad& q : c.text->quads) {
                addQuad({origin + q.min, q.max - q.min}, {q.uvMin, q.uvMax}, q.color, 0.0f);
            }
            const GLuint atlas = TextureFor(c.text->font ? c.text->font->Atlas() : nullptr);
            overlayRanges_.push_back(
                {true, atlas, &c, first, static_cast<GLsizei>(overlayVertices_.size()) - first});
            continue;
        }
        const GLuint texture =
            c.kind == Overlay::Command::Kind::Image ? TextureFor(c.texture) : whiteTexture_;
        addQuad(c.rect, c.uvRect, c.color, c.cornerRadius);
        OverlayRange* last = overlayRanges_.empty() ? nullptr : &overlayRanges_.back();
        if (last != nullptr && !last->text && last->texture == texture &&
            last->command->clip == c.clip) {
            last->count += 6;
        } else {
            overlayRanges_.push_back({false, texture, &c, first, 6});
        }
    }
    const int width = Screen::Width();
    const int height = Screen::Height();
    const glm::mat4 projection =
        glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(overlayVertices_.size() * sizeof(OverlayVertex)),
                 overlayVertices_.data(), GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (GlProgram* p : {overlayProgram_.get(), text_.get()}) {
        glUseProgram(p->Id());
        SetMatrix(*p, "uProjection", projection);
        glUniform1i(p->Uniform("uTexture"), 0);
    }
    GLuint bound = 0;
    for (const OverlayRange& range : overlayRanges_) {
        const glm::vec4& clip = range.command->clip;
        if (clip.z > 0.0f || clip.w > 0.0f) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(clip.x),
                      static_cast<GLint>(static_cast<float>(height) - clip.y - clip.w),
                      static_cast<GLsizei>(clip.z), static_cast<GLsizei>(clip.w));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        GlProgram& program = range.text ? *text_ : *overlayProgram_;
        if (program.Id() != bound) {
            bound = program.Id();
            glUseProgram(bound);
        }
        if (range.text) {
            const Material& m = *range.command->material;
            glUniform4fv(program.Uniform("_FaceColor"), 1,
                         glm::value_ptr(m.GetColor("_FaceColor")));
            glUniform4fv(program.Uniform("_OutlineColor"), 1,
                         glm::value_ptr(m.HasColor("_OutlineColor") ? m.GetColor("_OutlineColor")
                                                                    : glm::vec4(0, 0, 0, 1)));
            glUniform1f(program.Uniform("_FaceDilate"), m.GetFloat("_FaceDilate"));
            glUniform1f(program.Uniform("_OutlineWidth"), m.GetFloat("_OutlineWidth"));
            glUniform1f(program.Uniform("uOpacity"), range.command->color.a);
            const auto& font = range.command->text->font;
            glUniform1f(program.Uniform("uDeepest"), font ? font->DeepestInside() : 1.0f);
        }
        glBindTexture(GL_TEXTURE_2D, range.texture);
        Timed([&] { glDrawArrays(GL_TRIANGLES, range.first, range.count); });
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

bool GlRenderer::SaveFramebuffer(const std::string& path) {
    const int width = window_->Width();
    const int height = window_->Height();
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom-up; PNG rows top-down. The picture is opaque.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src =
            &rgba[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4];
        uint8_t* dst = &rgb[static_cast<size_t>(y) * static_cast<size_t>(width) * 3];
        for (int x = 0; x < width; ++x) {
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    // The folder may not exist yet (a fresh CI workspace, an unset pictures folder).
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, error);
    }
    if (stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) == 0) {
        Log::Error("Screenshot {} cannot be written", path);
        return false;
    }
    Log::Info("Screenshot saved to {}", path);
    return true;
}

}  // namespace orbrace
