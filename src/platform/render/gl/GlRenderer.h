#pragma once

// Backend-private: the forward renderer of the window.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/core/Result.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderOptions.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/sdl/SdlWindow.h"

namespace orbrace {

class Camera;
class Light;

// Draws the active scenes each frame: shadow map of the directional light, sky, opaque
// meshes batched by material and mesh (instanced), transparent meshes, sprites and
// particles back to front, then the overlay. Meshes, textures and materials are uploaded
// when first seen and again when their Version() changes.
class GlRenderer final : public Renderer {
public:
    static Result<std::unique_ptr<GlRenderer>> Create(const RenderOptions& options);
    ~GlRenderer() override;

    bool HasWindow() const override { return true; }
    bool RequestScreenshot(const std::string& path) override;

    void PollInput() override;
    void Render() override;

private:
    struct GpuMesh {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        GLsizei indexCount = 0;
        uint64_t version = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        uint64_t version = 0;
        std::weak_ptr<const Texture> owner;
    };
    // A material's uniforms resolved for its program; rebuilt when its Version() changes.
    struct GpuMaterial {
        uint64_t version = 0;
        GlProgram* program = nullptr;
        std::vector<std::pair<GLint, glm::vec4>> colors;
        std::vector<std::pair<GLint, float>> floats;
        TextureRef mainTexture;
        bool transparent = false;
        std::weak_ptr<const Material> owner;
    };
    struct DrawItem {
        const Material* material;
        const GpuMaterial* gpu;
        const Mesh* mesh;
        glm::mat4 model;
        float depth;
        bool castShadows;
        bool receiveShadows;
    };
    struct Batch {
        const GpuMaterial* gpu;
        const Mesh* mesh;
        GLint firstInstance;
        GLsizei count;
        bool castShadows;
        bool receiveShadows;
    };
    // Per-instance data: the model matrix and its inverse transpose for normals (computed
    // here once per object rather than per vertex on the GPU).
    struct Instance {
        glm::mat4 model;
        glm::mat3 normalMatrix;
    };
    struct BillboardVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct BillboardRange {
        float depth;
        int order;
        GLuint texture;
        bool additive;
        bool softDot;
        GLint first;
        GLsizei count;
    };
    struct OverlayVertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 local;
        glm::vec3 shape;
    };
    struct OverlayRange {
        bool text;
        GLuint texture;
        const Overlay::Command* command;
        GLint first;
        GLsizei count;
    };

    GlRenderer(std::unique_ptr<SdlWindow> window, const RenderOptions& options);
    bool Init();

    GpuMesh& MeshFor(const Mesh& mesh);
    GLuint TextureFor(const TextureRef& texture);
    const GpuMaterial& MaterialFor(const MaterialRef& material);
    GlProgram* ProgramFor(const std::string& shader);
    void ApplyMaterial(const GpuMaterial& material);
    void BindInstances(const GpuMesh& mesh, GLint firstInstance);

    void GatherMeshes(const Camera& camera);
    void DrawShadowMap(const Light& light, const Camera& camera);
    void DrawSky(const Camera& camera, const glm::mat4& viewProjection, const Light* light);
    void DrawMeshes(const Camera& camera, const glm::mat4& viewProjection, const Light* light);
    void DrawBillboards(const Camera& camera, const glm::mat4& viewProjection);
    void DrawOverlay();
    // The framebuffer the scene is drawn into this frame (0: the window's own).
    GLuint SceneTarget(int width, int height);
    // Into the window, ready for the overlay and a screenshot.
    void ResolveScene(GLuint target, int width, int height);
    void DeleteSceneTarget();
    // Makes the file's folder when missing; false (and logged) when nothing was written.
    bool SaveFramebuffer(const std::string& path);
    void PurgeDeadResources();
    // Draw calls go through here so the time spent inside the driver is counted apart.
    template <class Call>
    void Timed(Call&& call);

    std::unique_ptr<SdlWindow> window_;
    RenderOptions options_;
    long frame_ = 0;
    std::string pendingScreenshot_;

    std::unique_ptr<GlProgram> standard_;
    std::unique_ptr<GlProgram> unlit_;
    std::unique_ptr<GlProgram> shadow_;
    std::unique_ptr<GlProgram> sky_;
    std::unique_ptr<GlProgram> billboard_;
    std::unique_ptr<GlProgram> overlayProgram_;
    std::unique_ptr<GlProgram> text_;
    std::unordered_map<std::string, bool> warnedShaders_;

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::unordered_map<const Material*, GpuMaterial> materials_;
    GLuint whiteTexture_ = 0;
    GLuint emptyVao_ = 0;
    GLuint instanceBuffer_ = 0;
    GLuint billboardVao_ = 0;
    GLuint billboardBuffer_ = 0;
    GLuint overlayVao_ = 0;
    GLuint overlayBuffer_ = 0;
    GLuint shadowFbo_ = 0;
    GLuint shadowDepth_ = 0;
    static constexpr int SHADOW_SIZE = 2048;
    // Samples per pixel of the scene (edges of orbs and steps); 0 draws straight to the window.
    static constexpr int WANTED_SAMPLES = 4;
    int sceneSamples_ = 0;
    GLuint sceneFbo_ = 0;
    GLuint sceneColor_ = 0;
    GLuint sceneDepth_ = 0;
    glm::ivec2 sceneSize_{0};

    // Per-frame work lists, kept to reuse their memory.
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
    std::vector<Batch> batches_;
    std::vector<Instance> instances_;
    std::vector<BillboardVertex> billboardVertices_;
    std::vector<BillboardRange> billboardRanges_;
    std::vector<OverlayVertex> overlayVertices_;
    std::vector<OverlayRange> overlayRanges_;
    glm::mat4 lightViewProjection_{1.0f};
    double driverMs_ = 0.0;
    bool shadowsOn_ = false;
    float shadowStrength_ = 0.0f;
};

}  // namespace orbrace
