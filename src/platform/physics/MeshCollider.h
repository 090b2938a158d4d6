#pragma once

#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace orbrace {

// Triangles in the object's local space, for track pieces. Without triangles it stands for
// the unit box (-0.5..0.5), so a scaled box object gets a matching collider. A static solid
// mesh keeps the exact triangles; a trigger, or a mesh under a Rigidbody, uses the convex
// hull of the vertices, so that a volume reports what is inside it and a moving mesh can
// collide at all.
class MeshCollider final : public Collider {
public:
    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    // `indices` holds three vertex numbers per triangle.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices);

    ColliderShape Shape() const override;

    static void Reflect(TypeBuilder<MeshCollider>& t);

private:
    std::vector<glm::vec3> vertices_;
    std::vector<int> indices_;
};

}  // namespace orbrace
