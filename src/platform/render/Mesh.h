#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EnumTraits.h"

namespace orbrace {

// The generated shapes a MeshRenderer can show. Sizes follow the usual editor primitives:
// sphere and box 1 unit across, cylinder and capsule 2 units tall and 1 across, plane 10x10
// units facing +y, quad 1x1 facing -z (towards a camera looking along +z).
enum class PrimitiveMesh { Sphere, Box, Cylinder, Plane, Capsule, Quad };
ORBRACE_ENUM_NAMES(PrimitiveMesh, {"Sphere", PrimitiveMesh::Sphere}, {"Box", PrimitiveMesh::Box},
                   {"Cylinder", PrimitiveMesh::Cylinder}, {"Plane", PrimitiveMesh::Plane},
                   {"Capsule", PrimitiveMesh::Capsule}, {"Quad", PrimitiveMesh::Quad});

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Triangles with normals and texture coordinates, counter-clockwise seen from outside.
class Mesh {
public:
    Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);

    const std::vector<MeshVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    uint64_t Version() const { return version_; }
    // Bounding sphere in mesh space (for sorting and shadow range).
    glm::vec3 BoundsCenter() const { return boundsCenter_; }
    float BoundsRadius() const { return boundsRadius_; }

    // UV sphere: (rings + 1) x (segments + 1) vertices, 2 x segments x (rings - 1) triangles.
    static std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings);
    static std::shared_ptr<Mesh> Box(const glm::vec3& size);
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments);
    static std::shared_ptr<Mesh> Plane(float width, float depth, int cells);
    // Hemispheres of `radius` joined by a tube; `height` is the full length along y.
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int rings);
    static std::shared_ptr<Mesh> Quad(float width, float height);

    // The shared mesh of each primitive, made once.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveMesh kind);

private:
    void ComputeBounds();

    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    uint64_t version_ = 1;
    glm::vec3 boundsCenter_{0.0f};
    float boundsRadius_ = 0.0f;
};

}  // namespace orbrace
