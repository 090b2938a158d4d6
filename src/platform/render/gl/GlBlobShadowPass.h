#pragma once

// Backend-private: where the tier draws no shadow map, a soft dark disc on the ground under
// each mesh renderer that asks for a blob shadow, blended over the opaque meshes: a few
// triangles each, where a shadow map costs a lookup on every lit pixel.

#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/gl/GlFrame.h"
#include "platform/render/gl/GlResources.h"
#include "platform/render/gl/GlSoftDot.h"
#include "platform/render/gl/GlVertexStream.h"

namespace orbrace {

class Camera;
class MeshRenderer;

class GlBlobShadowPass {
public:
    // The plane a sphere rolls on, as far as the renderer can tell: the one that holds its
    // motion and is level across it (level at first; kept while the sphere stands still,
    // falls or climbs steeply).
    struct Ground {
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        glm::vec3 along{0.0f, 0.0f, 1.0f};
        glm::vec3 across{1.0f, 0.0f, 0.0f};
    };

    void Init();
    void Draw(GlResources& resources, GlFrame& frame);
    // The ground of a sphere that moved by `motion` since the last frame; `last` when the
    // motion tells nothing of it.
    static Ground GroundOf(const glm::vec3& motion, const Ground& last);
    // Where the disc under a bounding sphere (centre, radius in w) lies: on the ground below
    // its lowest point, moved away from the light as far as its shadow there would be.
    static glm::vec3 DiscCenter(const glm::vec4& sphere, const glm::vec3& lightDirection,
                                const Ground& ground);

private:
    struct Tracked {
        glm::vec3 position;
        Ground ground;
    };

    // The unit vector from the point along the line of sight back to the camera.
    static glm::vec3 TowardsTheCamera(const Camera& camera, const glm::vec3& point);
    void AddDisc(const glm::vec4& sphere, const Ground& ground, const GlFrame& frame);

    GlVertexStream vertexStream_;
    std::vector<GlSoftDot::Vertex> vertices_;
    // Of the last frame, and the one being drawn.
    std::unordered_map<const MeshRenderer*, Tracked> tracked_;
    std::unordered_map<const MeshRenderer*, Tracked> seen_;
};

}  // namespace orbrace
