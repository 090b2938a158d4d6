#pragma once

// Backend-private: the vertices of camera-facing particles and of blob shadows, and the
// octagon a soft dot is drawn as.

#include <vector>

#include <glm/glm.hpp>

namespace orbrace {

class GlSoftDot {
public:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };

    // Describes Vertex to the bound vertex array and buffer.
    static void DescribeVertex();
    // How far out from its centre, as a fraction of its radius, a soft dot of this opacity
    // has pixels the shader draws (0: none).
    static float Reach(float opacity);
    // The dot of radius `half` in the plane of the two unit axes, as an octagon around only
    // the part the shader draws: the corners of a square would cost a software rasteriser
    // pixels it then throws away. Nothing for a dot too faint to draw.
    static void Append(std::vector<Vertex>& vertices, const glm::vec3& center,
                       const glm::vec3& axisX, const glm::vec3& axisY, float half,
                       const glm::vec4& color);
    // An octagon around the circle of `reach` times `half`, with the texture coordinates of
    // a square of side 2 * half.
    static void AppendOctagon(std::vector<Vertex>& vertices, const glm::vec3& center,
                              const glm::vec3& axisX, const glm::vec3& axisY, float half,
                              const glm::vec4& color, float reach);
};

}  // namespace orbrace
