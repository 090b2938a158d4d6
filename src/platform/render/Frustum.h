#pragma once

#include <array>

#include <glm/glm.hpp>

namespace orbrace {

// The space a view-projection matrix keeps (perspective or orthographic), as six planes
// facing inwards; for skipping whole meshes that cannot put a pixel on the picture.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);

    // For a sphere as centre and radius (w): false only when it lies wholly outside; one near
    // a corner may be kept though it misses, never the other way round.
    bool Overlaps(const glm::vec4& sphere) const;

    // A mesh's bounding sphere moved by its model matrix (the radius grows with the largest
    // scale along an axis), as centre and radius.
    static glm::vec4 WorldSphere(const glm::mat4& model, const glm::vec3& center, float radius);

private:
    std::array<glm::vec4, 6> planes_;
};

}  // namespace orbrace
