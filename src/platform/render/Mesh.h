#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Assets.h"
#include "platform/core/EnumTraits.h"
#include "platform/core/FieldCodec.h"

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
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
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
    // Ground with relief: `columns` × `rows` heights (row by row, from -z to +z, each from -x
    // to +x) spread evenly over `width` × `depth` units centred on the origin, facing +y.
    // The texture repeats `uvTiles` times across. Fewer heights than the grid needs read as 0.
    static std::shared_ptr<Mesh> HeightField(float width, float depth, int columns, int rows,
                                             const std::vector<float>& heights,
                                             const glm::vec2& uvTiles);

    // The shared mesh of each primitive, made once.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveMesh kind);
    // The same with half the segments around (and rings), for shapes that cover few pixels;
    // the primitive itself where it has no curve.
    static std::shared_ptr<const Mesh> CoarsePrimitive(PrimitiveMesh kind);

private:
    void ComputeBounds();

    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    uint64_t version_ = 1;
    glm::vec3 boundsCenter_{0.0f};
    // The file it was read from; empty for a mesh made in code.
    std::string name_;
    float boundsRadius_ = 0.0f;
};

using MeshRef = std::shared_ptr<const Mesh>;

// Meshes from files inside the asset folder ("meshes/Ground.json"), made by the project's
// tools: {"heightField": {"width", "depth", "columns", "rows", "uvTiles": [u, v],
// "heights": [...]}}.
template <>
struct AssetLoader<Mesh> {
    static constexpr bool SHARED_BETWEEN_ENGINES = true;
    static Result<std::shared_ptr<Mesh>> Load(Assets& assets, const std::string& relativePath);
};

template <>
struct FieldCodec<MeshRef> {
    static bool Read(const nlohmann::json& j, MeshRef& out, ReadContext& ctx);
    static bool Write(const MeshRef& value, nlohmann::json& out, WriteContext& ctx);
};

}  // namespace orbrace
