#pragma once

// Backend-private: the interface overlay over the finished scene, in window pixels: rounded
// rectangles and images (runs of one texture and clip in one draw) and signed-distance text.

#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/render/Overlay.h"
#include "platform/render/gl/GlFrame.h"
#include "platform/render/gl/GlResources.h"
#include "platform/render/gl/GlVertexStream.h"

namespace orbrace {

class GlOverlayPass {
public:
    void Init();
    void Draw(const Overlay& overlay, GlResources& resources, GlFrame& frame);

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        // Position from the quad's centre and (half size, corner radius), for rounding.
        glm::vec2 local;
        glm::vec3 shape;
    };
    struct Range {
        bool text;
        GLuint texture;
        const Overlay::Command* command;
        GLint first;
        GLsizei count;
    };

    void AddQuad(const glm::vec4& rect, const glm::vec4& uvRect, const glm::vec4& color,
                 float radius);
    void AddText(const Overlay::Command& command, GlResources& resources);
    void AddShape(const Overlay::Command& command, GlResources& resources);
    static void SetState(GlResources& resources, int width, int height);
    static void Clip(const glm::vec4& clip, int height);
    static void SetTextUniforms(GlProgram& program, const Overlay::Command& command);

    GlVertexStream vertexStream_;
    // Per-frame work lists, kept to reuse their memory.
    std::vector<Vertex> vertices_;
    std::vector<Range> ranges_;
};

}  // namespace orbrace
