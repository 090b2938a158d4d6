/*
 * Builds triangle meshes for the basic shapes and a bounding sphere for each mesh. Sphere,
 * Cylinder and Capsule pass AddGrid a function that maps (u, v) to a vertex, and Cylinder adds two
 * discs as caps; the other shapes list their vertices directly. Triangles run counter-clockwise
 * seen from the side their normals face, which new shapes should keep. Each factory hands its
 * finished lists to the Mesh constructor, which computes the bounds. Primitive keeps one shared
 * copy of the standard shapes.
 */
#include "platform/render/Mesh.h"

#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace orbrace {

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {
    // Must follow the member initialisers, since it reads vertices_ and the parameter has been
    // moved from.
    ComputeBounds();
}

void Mesh::ComputeBounds() {
    // Without vertices there is no first position to start from, so the bounds keep their initial
    // values.
    if (vertices_.empty()) {
        return;
    }
    glm::vec3 lo = vertices_.front().position;
    glm::vec3 hi = lo;
    for (const MeshVertex& v : vertices_) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // The box centre, or the mesh origin when that gives the tighter sphere (a coarse sphere
    // has a lopsided box but is centred on its origin).
    const auto radiusAround = [this](const glm::vec3& center) {
        float r = 0.0f;
        for (const MeshVertex& v : vertices_) {
            r = std::max(r, glm::length(v.position - center));
        }
        return r;
    };
    const glm::vec3 boxCenter = (lo + hi) * 0.5f;
    const float boxRadius = radiusAround(boxCenter);
    const float originRadius = radiusAround(glm::vec3(0.0f));
    // For points from x = 2 to x = 4 on the axis, the box centre 3 gives radius 1 and the origin
    // gives 4, so the box centre wins. On a tie the origin is taken.
    boundsCenter_ = originRadius <= boxRadius ? glm::vec3(0.0f) : boxCenter;
    boundsRadius_ = std::min(originRadius, boxRadius);
}

namespace {

// A grid of (columns + 1) x (rows + 1) vertices from `at(u, v)` with u, v in 0..1; the
// quads between them skip triangles that collapse at a pole.
template <class At>
void AddGrid(std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices, int columns,
             int rows, At at, bool skipPoleTriangles) {
    // Indices start after the vertices already present, so a grid can be added to a list that is
    // not empty.
    const auto base = static_cast<uint32_t>(vertices.size());
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            // Columns 0 and `columns` of a closed shape share their positions but have u = 0 and u
            // = 1. This doubled seam lets a texture run round without jumping back. Both counts
            // must be at least 1, or this divides by zero.
            const float u = static_cast<float>(c) / static_cast<float>(columns);
            const float v = static_cast<float>(r) / static_cast<float>(rows);
            vertices.push_back(at(u, v));
        }
    }
    const auto stride = static_cast<uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Lower left, lower right, upper left and upper right corner of the cell. With 32
            // columns the stride is 33, so row 1, column 0 gives 33, 34, 66 and 67.
            const uint32_t i0 = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            const uint32_t i1 = i0 + 1;
            const uint32_t i2 = i0 + stride;
            const uint32_t i3 = i2 + 1;
            // Row 0 is the bottom; quads run counter-clockwise seen from outside.
            if (!(skipPoleTriangles && r == 0)) {
                indices.insert(indices.end(), {i0, i1, i3});
            }
            if (!(skipPoleTriangles && r == rows - 1)) {
                indices.insert(indices.end(), {i0, i3, i2});
            }
        }
    }
}

glm::vec3 OnCircle(float u) {
    const float a = u * glm::two_pi<float>();
    // Counter-clockwise seen from +y: x = sin, z = cos puts u=0 at +z.
    return {std::sin(a), 0.0f, std::cos(a)};
}

// Makes its own rim vertices instead of sharing those of the side wall, because the cap needs a
// normal along y and the wall one pointing outwards.
void AddDisc(std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices, float radius,
             float y, int segments, bool facingUp) {
    const auto center = static_cast<uint32_t>(vertices.size());
    const glm::vec3 normal{0.0f, facingUp ? 1.0f : -1.0f, 0.0f};
    vertices.push_back({{0.0f, y, 0.0f}, normal, {0.5f, 0.5f}});
    // One more rim vertex than segments, so that a + 1 exists for the last triangle.
    for (int s = 0; s <= segments; ++s) {
        const glm::vec3 d = OnCircle(static_cast<float>(s) / static_cast<float>(segments));
        vertices.push_back({d * radius + glm::vec3(0.0f, y, 0.0f),
                            normal,
                            {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f}});
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t a = center + 1 + static_cast<uint32_t>(s);
        if (facingUp) {
            indices.insert(indices.end(), {center, a, a + 1});
        } else {
            // Swapping the two rim vertices turns the triangle over to face down.
            indices.insert(indices.end(), {center, a + 1, a});
        }
    }
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    AddGrid(
        vertices, indices, segments, rings,
        [radius](float u, float v) {
            // v runs from bottom to top but the polar angle from top to bottom: v = 0 gives pi,
            // the lower pole, and v = 0.5 gives pi / 2, the equator.
            const float polar = (1.0f - v) * glm::pi<float>();  // 0 at the top
            const glm::vec3 ring = OnCircle(u);
            const glm::vec3 n{ring.x * std::sin(polar), std::cos(polar), ring.z * std::sin(polar)};
            return MeshVertex{n * radius, n, {u, v}};
        },
        true);
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes whose cross product is the normal.
    const std::array<std::array<glm::vec3, 3>, 6> faces{{
        {glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0)},
        {glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, -1)},
        {glm::vec3(0, -1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)},
        {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 0, -1), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0)},
    }};
    for (const auto& [n, a, b] : faces) {
        // Each face has four vertices of its own, 24 in all, so that normals stay flat and the
        // edges sharp.
        const auto base = static_cast<uint32_t>(vertices.size());
        for (int i = 0; i < 4; ++i) {
            // The corners go (-,-), (+,-), (+,+), (-,+) along a and b. As a x b is the normal,
            // this order is counter-clockwise from outside.
            const float su = (i == 1 || i == 2) ? 1.0f : -1.0f;
            const float sv = (i >= 2) ? 1.0f : -1.0f;
            vertices.push_back(
                {(n + a * su + b * sv) * h, n, {su * 0.5f + 0.5f, sv * 0.5f + 0.5f}});
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    const float half = height * 0.5f;
    // One row of quads makes the wall. Neither end shrinks to a point, so no triangles are
    // skipped.
    AddGrid(
        vertices, indices, segments, 1,
        [=](float u, float v) {
            const glm::vec3 n = OnCircle(u);
            return MeshVertex{n * radius + glm::vec3(0.0f, -half + v * height, 0.0f), n, {u, v}};
        },
        false);
    AddDisc(vertices, indices, radius, half, segments, true);
    AddDisc(vertices, indices, radius, -half, segments, false);
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int cells) {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    const auto base = static_cast<uint32_t>(vertices.size());
    for (int r = 0; r <= cells; ++r) {
        for (int c = 0; c <= cells; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(cells);
            const float v = static_cast<float>(r) / static_cast<float>(cells);
            vertices.push_back({{(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, {0, 1, 0}, {u, v}});
        }
    }
    const auto stride = static_cast<uint32_t>(cells + 1);
    for (int r = 0; r < cells; ++r) {
        for (int c = 0; c < cells; ++c) {
            const uint32_t i0 = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            // Rows advance along +z here, so the winding differs from AddGrid's; going to the next
            // row before the next column makes the triangles face +y.
            indices.insert(indices.end(),
                           {i0, i0 + stride, i0 + stride + 1, i0, i0 + stride + 1, i0 + 1});
        }
    }
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5. A height below twice
    // the radius gives 0, and thus a plain sphere.
    const float tube = std::max(0.0f, height * 0.5f - radius);
    // One grid over the whole profile: the lower half-ring set is shifted down, the upper up.
    const int halfRings = std::max(1, rings / 2);
    // The odd extra row is the straight wall. For rings = 16, halfRings is 8 and vertex rows 0 to
    // 17 are made: rows 8 and 9 both map to k = 8, the equator, once shifted down and once up.
    AddGrid(
        vertices, indices, segments, 2 * halfRings + 1,
        [=](float u, float v) {
            // Rounding recovers the whole row number from v; plain truncation could land one row
            // too low after the float division.
            const int row =
                static_cast<int>(std::lround(v * static_cast<float>(2 * halfRings + 1)));
            const bool upper = row > halfRings;
            const int k = upper ? row - 1 : row;  // 0..2*halfRings over the sphere
            const float polar = (1.0f - static_cast<float>(k) / static_cast<float>(2 * halfRings)) *
                                glm::pi<float>();
            const glm::vec3 ring = OnCircle(u);
            const glm::vec3 n{ring.x * std::sin(polar), std::cos(polar), ring.z * std::sin(polar)};
            const glm::vec3 offset{0.0f, upper ? tube : -tube, 0.0f};
            return MeshVertex{n * radius + offset, n, {u, v}};
        },
        true);
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    const float w = width * 0.5f;
    const float h = height * 0.5f;
    // The quad has one face, towards -z; there are no triangles for the other side.
    const glm::vec3 n{0.0f, 0.0f, -1.0f};
    std::vector<MeshVertex> vertices{{{-w, -h, 0}, n, {0, 0}},
                                     {{w, -h, 0}, n, {1, 0}},
                                     {{w, h, 0}, n, {1, 1}},
                                     {{-w, h, 0}, n, {0, 1}}};
    // Counter-clockwise seen from -z.
    std::vector<uint32_t> indices{0, 2, 1, 0, 3, 2};
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveMesh kind) {
    // Immutable once made, so one copy per process serves every scene.
    static const std::array<std::shared_ptr<const Mesh>, 6> meshes{
        Sphere(0.5f, 32, 16),    Box(glm::vec3(1.0f)),        Cylinder(0.5f, 2.0f, 32),
        Plane(10.0f, 10.0f, 10), Capsule(0.5f, 2.0f, 32, 16), Quad(1.0f, 1.0f)};
    return meshes[static_cast<size_t>(kind)];
}

}  // namespace orbrace
