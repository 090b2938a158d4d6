/*
 * Builds the GLSL programs and mirrors meshes, textures and materials into GL, uploading on first
 * use and again when the source's version changes. Lookups are keyed by the object's address;
 * textures and materials also keep a weak owner, so a new object at a dead one's address is not
 * mistaken for it. MaterialFor resolves a material to a program and lists of uniform locations and
 * values, and ApplyMaterial replays those lists while the program is in use. SetLighting swaps the
 * lit programs and drops the cached materials, which point at them. PurgeDead drops materials and
 * textures whose owner is gone.
 */
#include "platform/render/gl/GlResources.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "platform/log/Log.h"
#include "platform/render/gl/GlCalls.h"
#include "platform/render/gl/GlShaders.h"

namespace orbrace {

namespace {

// Puts the value at the location: over the default already listed there, or as a new
// entry when the program has that uniform.
template <class Value>
void SetUniform(std::vector<std::pair<GLint, Value>>& uniforms, GLint location,
                const Value& value) {
    // A location of -1 can match a default the program lacks and overwrite it; ResolveUniforms
    // removes such entries afterwards.
    auto it = std::find_if(uniforms.begin(), uniforms.end(),
                           [location](const auto& u) { return u.first == location; });
    if (it != uniforms.end()) {
        it->second = value;
    } else if (location >= 0) {
        uniforms.emplace_back(location, value);
    }
}

}  // namespace

GlResources::~GlResources() {
    // GL ignores the name 0 when deleting, so names that Init never created do no harm here.
    // Cached materials own no GL objects.
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
    }
    for (auto& [texture, gpu] : textures_) {
        glDeleteTextures(1, &gpu.id);
    }
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteTextures(1, &whiteTexture_);
}

bool GlResources::Init(const RenderFeatures& features) {
    if (!BuildPrograms() || !SetLighting(features)) {
        return false;
    }
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

bool GlResources::BuildPrograms() {
    using namespace gl_shaders;
    unlit_ = std::make_unique<GlProgram>("Unlit", MeshVertexSource().c_str(), UNLIT_FRAGMENT);
    shadow_ = std::make_unique<GlProgram>("Shadow", SHADOW_VERTEX, SHADOW_FRAGMENT);
    sky_ = std::make_unique<GlProgram>("Sky", SKY_VERTEX, SKY_FRAGMENT);
    billboard_ = std::make_unique<GlProgram>("Particles", BILLBOARD_VERTEX, BILLBOARD_FRAGMENT);
    softDot_ =
        std::make_unique<GlProgram>("Soft dots", BILLBOARD_VERTEX, SoftDotFragment().c_str());
    blob_ = std::make_unique<GlProgram>("Blob shadows", BILLBOARD_VERTEX, BLOB_FRAGMENT);
    overlay_ = std::make_unique<GlProgram>("Overlay", OVERLAY_VERTEX, OVERLAY_FRAGMENT);
    text_ = std::make_unique<GlProgram>("Text", OVERLAY_VERTEX, TEXT_FRAGMENT);
    for (GlProgram* p : {unlit_.get(), shadow_.get(), sky_.get(), billboard_.get(), softDot_.get(),
                         blob_.get(), overlay_.get(), text_.get()}) {
        if (!p->Ok()) {
            return false;
        }
    }
    return true;
}

bool GlResources::SetLighting(const RenderFeatures& features) {
    // Whether vertexLit_ exists records the previous vertexLighting choice, so equal settings cost
    // no rebuild. On the first call standard_ is null and the programs are built.
    if (standard_ && features.shadowLookups == shadowLookups_ &&
        features.vertexLighting == (vertexLit_ != nullptr)) {
        return true;
    }
    const std::string perPixel = gl_shaders::StandardFragment(features.shadowLookups);
    auto standard = std::make_unique<GlProgram>("Standard", gl_shaders::MeshVertexSource().c_str(),
                                                perPixel.c_str());
    std::unique_ptr<GlProgram> vertexLit;
    if (features.vertexLighting) {
        const std::string fragment = gl_shaders::VertexLitFragment(features.shadowLookups);
        vertexLit = std::make_unique<GlProgram>(
            "Standard", gl_shaders::VertexLitVertexSource().c_str(), fragment.c_str());
    }
    // Both programs are built into locals, so a failure returns with the old ones and the material
    // cache intact.
    if (!standard->Ok() || (vertexLit && !vertexLit->Ok())) {
        return false;
    }
    // Replacing a program destroys the old one, so GpuMaterial references obtained earlier must
    // not be used after this.
    standard_ = std::move(standard);
    vertexLit_ = std::move(vertexLit);
    shadowLookups_ = features.shadowLookups;
    // Their uniform locations belong to the old program.
    materials_.clear();
    return true;
}

GlResources::GpuMesh& GlResources::MeshFor(const Mesh& mesh) {
    GpuMesh& gpu = meshes_[&mesh];
    if (gpu.version == mesh.Version()) {
        return gpu;
    }
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    UploadMesh(mesh, gpu);
    gpu.version = mesh.Version();
    return gpu;
}

// The vertices, the indices piece by piece, and the per-instance attributes 3-9 (model matrix and
// normal matrix) that GlMeshBatches points at its instance buffer before each draw.
void GlResources::UploadMesh(const Mesh& mesh, GpuMesh& gpu) {
    using gl_calls::FloatAttribute;
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    FloatAttribute(0, 3, stride, offsetof(MeshVertex, position));
    FloatAttribute(1, 3, stride, offsetof(MeshVertex, normal));
    FloatAttribute(2, 2, stride, offsetof(MeshVertex, uv));
    // Seven columns, one attribute each: 3-6 for the 4x4 model matrix, 7-9 for the 3x3 normal
    // matrix. Divisor 1 advances them once per instance instead of once per vertex.
    for (GLuint i = 3; i < 10; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    MeshPieces pieces = MeshPieces::Of(mesh);
    // The vertex array records the index buffer binding, so this has to happen while gpu.vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(pieces.indices.size() * sizeof(uint32_t)),
                 pieces.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(pieces.indices.size());
    gpu.pieces = std::move(pieces.pieces);
}

GLuint GlResources::TextureFor(const TextureRef& texture) {
    // Four bytes a pixel: a 64x64 texture needs 16384. With fewer, glTexImage2D would read past
    // the end, so white is used instead. Widening to size_t first keeps the product from
    // overflowing int.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0 ||
        texture->Pixels().size() <
            static_cast<size_t>(texture->Width()) * static_cast<size_t>(texture->Height()) * 4) {
        return whiteTexture_;
    }
    GpuTexture& gpu = textures_[texture.get()];
    // An expired owner means the entry belonged to a dead texture at the same address, whose
    // version could match by chance. The GL name is kept and its image replaced.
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
    // Both sides must be at most 4: a 4x4 texture keeps hard texel edges, a 4x8 one is smoothed.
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

// With lighting at the vertices, glossy materials (the orbs) keep theirs per pixel: a small
// highlight falls between vertices.
GlProgram* GlResources::ProgramFor(const Material& material) {
    const std::string& shader = material.Shader();
    if (shader == "Unlit") {
        return unlit_.get();
    }
    // Looking a name up adds it as false, so each unknown shader is reported once.
    if (shader != "Standard" && !warnedShaders_[shader]) {
        warnedShaders_[shader] = true;
        Log::Warning("Shader \"{}\" is not known; drawing with \"Standard\"", shader);
    }
    const float glossiness =
        material.HasFloat("_Glossiness") ? material.GetFloat("_Glossiness") : DEFAULT_GLOSSINESS;
    // A glossiness of exactly GLOSSY counts as glossy and stays per pixel.
    if (vertexLit_ && glossiness < GLOSSY) {
        return vertexLit_.get();
    }
    return standard_.get();
}

const GlResources::GpuMaterial& GlResources::MaterialFor(const MaterialRef& material) {
    GpuMaterial& gpu = materials_[material.get()];
    if (gpu.version == material->Version() && !gpu.owner.expired()) {
        return gpu;
    }
    // Starting afresh empties the uniform lists, which ResolveUniforms appends to; otherwise a
    // changed material would pile up duplicate entries.
    gpu = GpuMaterial{};
    gpu.program = ProgramFor(*material);
    ResolveUniforms(*material, gpu);
    gpu.mainTexture = material->GetTexture("_MainTex");
    // The margin absorbs rounding near 1; an alpha of 254/255, about 0.996, already counts as
    // transparent.
    gpu.transparent = material->Color().a < 0.999f;
    gpu.version = material->Version();
    gpu.owner = material;
    return gpu;
}

void GlResources::ResolveUniforms(const Material& material, GpuMaterial& gpu) {
    GlProgram& p = *gpu.program;
    // Defaults first, so one material never inherits another's uniforms.
    gpu.colors.emplace_back(p.Uniform("_Color"), glm::vec4(1.0f));
    gpu.colors.emplace_back(p.Uniform("_EmissionColor"), glm::vec4(0.0f));
    gpu.floats.emplace_back(p.Uniform("_Glossiness"), DEFAULT_GLOSSINESS);
    // A material's own _Color replaces the default at the same location rather than adding a
    // second entry.
    for (const auto& [name, value] : material.Colors()) {
        SetUniform(gpu.colors, p.Uniform(name), value);
    }
    for (const auto& [name, value] : material.Floats()) {
        SetUniform(gpu.floats, p.Uniform(name), value);
    }
    std::erase_if(gpu.colors, [](const auto& c) { return c.first < 0; });
    std::erase_if(gpu.floats, [](const auto& f) { return f.first < 0; });
}

// glUniform calls act on the current program, so the caller must have material.program in use. A
// material without a texture gets the white one.
void GlResources::ApplyMaterial(const GpuMaterial& material) {
    for (const auto& [location, value] : material.colors) {
        glUniform4fv(location, 1, glm::value_ptr(value));
    }
    for (const auto& [location, value] : material.floats) {
        glUniform1f(location, value);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(material.mainTexture));
}

void GlResources::PurgeDead() {
    std::erase_if(materials_, [](const auto& entry) { return entry.second.owner.expired(); });
    std::erase_if(textures_, [](auto& entry) {
        if (!entry.second.owner.expired()) {
            return false;
        }
        // Erasing the entry would not free the GL texture, so it is deleted first.
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}

}  // namespace orbrace
