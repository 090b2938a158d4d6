/*
 * Builds soft dots as plain triangle lists appended to the caller's vertices. Append gets the
 * visible radius from Reach, drops the dot when that is zero, and otherwise has AppendOctagon add
 * 24 vertices, eight triangles around a repeated centre. DescribeVertex gives the matching layout
 * at attribute locations 0 to 2.
 */
#include "platform/render/gl/GlSoftDot.h"

#include <cmath>
#include <cstddef>

#include "platform/render/gl/GlCalls.h"
#include "platform/render/gl/GlShaders.h"

namespace orbrace {

void GlSoftDot::DescribeVertex() {
    using gl_calls::FloatAttribute;
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    FloatAttribute(0, 3, stride, offsetof(Vertex, position));
    FloatAttribute(1, 2, stride, offsetof(Vertex, uv));
    FloatAttribute(2, 4, stride, offsetof(Vertex, color));
}

float GlSoftDot::Reach(float opacity) {
    // Where opacity * (1 - r)^2 falls to the faintest the shader draws.
    if (opacity <= gl_shaders::SOFT_DOT_FAINTEST) {
        return 0.0f;
    }
    // Solves the equation above for r: were the faintest 0.01, opacity 0.04 would give 1 -
    // sqrt(0.25) = 0.5. The early return keeps the root at or below 1, so the result is not
    // negative.
    return 1.0f - std::sqrt(gl_shaders::SOFT_DOT_FAINTEST / opacity);
}

void GlSoftDot::Append(std::vector<Vertex>& vertices, const glm::vec3& center,
                       const glm::vec3& axisX, const glm::vec3& axisY, float half,
                       const glm::vec4& color) {
    const float reach = Reach(color.a);
    if (reach > 0.0f) {
        AppendOctagon(vertices, center, axisX, axisY, half, color, reach);
    }
}

void GlSoftDot::AppendOctagon(std::vector<Vertex>& vertices, const glm::vec3& center,
                              const glm::vec3& axisX, const glm::vec3& axisY, float half,
                              const glm::vec4& color, float reach) {
    constexpr int SIDES = 8;
    constexpr float PI = 3.14159265f;
    // The octagon's corners lie beyond the circle it holds, by 1 / cos(pi / 8).
    const float corner = reach / std::cos(PI / SIDES);
    const Vertex middle{center, {0.5f, 0.5f}, color};
    const auto rim = [&](int i) {
        // The half-step start turns flat sides towards the axes: with reach 1 the corner lies at
        // 1.082, yet its x is 1.082 * cos(22.5°) = 1, so u ends at 1.
        const float angle = PI / SIDES + 2.0f * PI * static_cast<float>(i) / SIDES;
        const glm::vec2 at = corner * glm::vec2(std::cos(angle), std::sin(angle));
        return Vertex{center + (axisX * at.x + axisY * at.y) * half,
                      {0.5f + 0.5f * at.x, 0.5f - 0.5f * at.y},
                      color};
    };
    for (int i = 0; i < SIDES; ++i) {
        vertices.push_back(middle);
        vertices.push_back(rim(i));
        // At the last side this is rim(8), a full turn from rim(0), which closes the octagon.
        vertices.push_back(rim(i + 1));
    }
}

}  // namespace orbrace
