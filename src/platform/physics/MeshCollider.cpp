/*
 * Supplies a triangle mesh as a collider shape, with a built-in unit box standing in while no mesh
 * is set. Shape() hands out pointers to the vertex and index lists, not copies.
 */
#include "platform/physics/MeshCollider.h"

namespace orbrace {

namespace {

// The unit box (-0.5..0.5) as twelve triangles, wound outwards.
const std::vector<glm::vec3>& UnitBoxVertices() {
    static const std::vector<glm::vec3> vertices = {
        {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
        {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
    return vertices;
}

const std::vector<int>& UnitBoxIndices() {
    // The order sets the facing: for 0, 2, 1 the edges (1,1,0) x (1,0,0) give (0,0,-1), out of the
    // z = -0.5 face.
    static const std::vector<int> indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                             3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    return indices;
}

}  // namespace

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    MarkShapeDirty();
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Mesh;
    const bool empty = vertices_.empty() && indices_.empty();
    // The collider must outlive any use of pointers to its own lists; the box lists are static.
    shape.vertices = empty ? &UnitBoxVertices() : &vertices_;
    shape.indices = empty ? &UnitBoxIndices() : &indices_;
    return shape;
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    ReflectCollider(t);
    t.Field("vertices", &MeshCollider::vertices_);
    t.Field("indices", &MeshCollider::indices_);
}

}  // namespace orbrace
