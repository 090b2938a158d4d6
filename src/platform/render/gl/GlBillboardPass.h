#pragma once

// Backend-private: particles and sprites, camera-facing or world-placed quads drawn last in
// the scene, by sorting order and then back to front, blended over the meshes.

#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/render/gl/GlFrame.h"
#include "platform/render/gl/GlResources.h"
#include "platform/render/gl/GlSoftDot.h"
#include "platform/render/gl/GlVertexStream.h"

namespace orbrace {

class ParticleSystem;
class SpriteRenderer;

class GlBillboardPass {
public:
    void Init();
    void Draw(GlResources& resources, GlFrame& frame);

private:
    using Vertex = GlSoftDot::Vertex;
    // The vertices of one particle system or sprite, drawn with one texture and blend.
    struct Range {
        float depth;
        int order;
        GLuint texture;
        bool additive;
        bool softDot;
        GLint first;
        GLsizei count;
    };
    // What the quads are turned to and sorted by.
    struct View {
        glm::vec3 eye;
        glm::vec3 forward;
        glm::vec3 right;
        glm::vec3 up;
    };

    void AddQuad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec4& color);
    void AddParticles(const ParticleSystem& system, const View& view, GlResources& resources,
                      RenderStats& stats);
    void AddSprite(const SpriteRenderer& sprite, const View& view, GlResources& resources);
    void Issue(GlResources& resources, GlFrame& frame);

    GlVertexStream vertexStream_;
    // Per-frame work lists, kept to reuse their memory.
    std::vector<Vertex> vertices_;
    std::vector<Range> ranges_;
};

}  // namespace orbrace
