#pragma once

#include <glm/glm.hpp>

namespace orbrace {

class Camera;

// Which meshes look the same drawn with fewer triangles: spheres, cylinders and capsules
// under 128 pixels across, where a polygon of half the segments stays within about a pixel
// of the true outline. A software rasteriser pays for every triangle.
class DetailLevel {
public:
    static constexpr float SMALL_DIAMETER_PIXELS = 128.0f;

    DetailLevel(const Camera& camera, float screenHeight);

    // For a bounding sphere in the world (centre, radius in w); one the camera stands in or
    // behind is never small.
    bool IsSmall(const glm::vec4& sphere) const;

private:
    glm::vec3 eye_;
    glm::vec3 forward_;
    bool orthographic_;
    // Pixels per scene unit: at one unit in front of the camera, or anywhere if orthographic.
    float pixelsPerUnit_;
};

}  // namespace orbrace
