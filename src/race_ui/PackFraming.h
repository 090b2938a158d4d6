#pragma once

#include <span>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace orbrace {

// Where a camera of a given orientation and field of view stands so that a set of spheres
// fills its picture: every sphere inside, a margin from each edge, the camera as near as
// that allows. Plain maths, so that the race camera and its tests share it.
class PackFraming final {
public:
    struct Lens {
        float fieldOfView = 60.0f;  // vertical, degrees
        float aspect = 16.0f / 9.0f;
        // Share of the half picture kept free at each edge.
        float margin = 0.1f;
        // The same at the top edge, where the race's displays cover the picture.
        float topMargin = 0.1f;
    };

    // The camera position for `centres` (spheres of `radius` world units), looking along
    // `rotation`'s +z, no nearer than `minDepth` world units to the nearest sphere along the
    // view axis. With no sphere, the origin.
    static glm::vec3 CameraPosition(std::span<const glm::vec3> centres, float radius,
                                    const glm::quat& rotation, const Lens& lens, float minDepth);

    // Whether the sphere lies inside the picture of a camera at `position`, with the margin.
    static bool InPicture(const glm::vec3& centre, float radius, const glm::vec3& position,
                          const glm::quat& rotation, const Lens& lens);
};

}  // namespace orbrace
