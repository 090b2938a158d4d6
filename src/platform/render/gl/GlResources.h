#pragma once

// Backend-private: the renderer's uploaded meshes, textures and materials (again when their
// Version() changes) and its built programs, shared by every pass.

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshPieces.h"
#include "platform/render/RenderQualityChoice.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlProgram.h"

namespace orbrace {

class GlResources {
public:
    struct GpuMesh {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        GLsizei indexCount = 0;
        uint64_t version = 0;
        // The index buffer holds the triangles piece after piece (one piece for most meshes).
        std::vector<MeshPieces::Piece> pieces;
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

    GlResources() = default;
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    // Builds the programs and the fallback objects; false when a program does not build.
    bool Init(const RenderFeatures& features);
    // Rebuilds the lit program with the tier's lighting (at the vertices or per pixel with
    // 0, 1, 4 or 9 shadow-map lookups); false (and the old program kept) when it does not build.
    bool SetLighting(const RenderFeatures& features);

    GpuMesh& MeshFor(const Mesh& mesh);
    // The texture's GL name; the white texture for a missing or broken one.
    GLuint TextureFor(const TextureRef& texture);
    const GpuMaterial& MaterialFor(const MaterialRef& material);
    // Sets the material's uniforms on the bound program and its texture on unit 0.
    void ApplyMaterial(const GpuMaterial& material);
    // Forgets materials and textures nobody holds any more.
    void PurgeDead();

    GLuint WhiteTexture() const { return whiteTexture_; }
    // The vertex array of draws whose vertices the shader makes up itself.
    GLuint EmptyVao() const { return emptyVao_; }
    GlProgram& Shadow() { return *shadow_; }
    GlProgram& Sky() { return *sky_; }
    GlProgram& Billboard() { return *billboard_; }
    GlProgram& SoftDot() { return *softDot_; }
    GlProgram& Blob() { return *blob_; }
    GlProgram& Overlay() { return *overlay_; }
    GlProgram& Text() { return *text_; }

private:
    struct GpuTexture {
        GLuint id = 0;
        uint64_t version = 0;
        std::weak_ptr<const Texture> owner;
    };

    bool BuildPrograms();
    void UploadMesh(const Mesh& mesh, GpuMesh& gpu);
    GlProgram* ProgramFor(const Material& material);
    void ResolveUniforms(const Material& material, GpuMaterial& gpu);

    static constexpr float DEFAULT_GLOSSINESS = 0.5f;
    // Glossier "Standard" materials are lit per pixel whatever the tier.
    static constexpr float GLOSSY = 0.3f;

    std::unique_ptr<GlProgram> standard_;
    // "Standard" lit at the vertices, for the tiers that ask for it; null otherwise.
    std::unique_ptr<GlProgram> vertexLit_;
    std::unique_ptr<GlProgram> unlit_;
    std::unique_ptr<GlProgram> shadow_;
    std::unique_ptr<GlProgram> sky_;
    std::unique_ptr<GlProgram> billboard_;
    std::unique_ptr<GlProgram> softDot_;
    std::unique_ptr<GlProgram> blob_;
    std::unique_ptr<GlProgram> overlay_;
    std::unique_ptr<GlProgram> text_;
    int shadowLookups_ = 0;
    std::unordered_map<std::string, bool> warnedShaders_;

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::unordered_map<const Material*, GpuMaterial> materials_;
    GLuint whiteTexture_ = 0;
    GLuint emptyVao_ = 0;
};

}  // namespace orbrace
