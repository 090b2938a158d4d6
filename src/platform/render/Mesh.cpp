/*
 * Builds triangle meshes for simple shapes and height fields, and loads height fields from JSON
 * files. Each builder fills a vertex list and an index list, then hands both to the constructor,
 * which derives the bounding sphere from the positions. Sphere, cylinder and capsule share one
 * grid routine that bends a flat u, v grid into shape, while the built-in shapes are made once and
 * handed out as shared pointers. The file loader checks its input before it calls the height field
 * builder, and names the mesh by its path so that a scene field can write the reference back.
 */
#include "platform/render/Mesh.h"

#include <array>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/ReadContext.h"
#include "platform/core/SceneReader.h"
#include "platform/core/WriteContext.h"

namespace orbrace {

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {
    // The members are already moved into place here; the bounds must be computed from them, not
    // from the emptied parameters.
    ComputeBounds();
}

void Mesh::ComputeBounds() {
    // Without vertices the bounds keep their initial values; front() below needs at least one.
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
        // The farthest vertex sets the radius, so the sphere holds every vertex whichever centre
        // is chosen.
        float r = 0.0f;
        for (const MeshVertex& v : vertices_) {
            r = std::max(r, glm::length(v.position - center));
        }
        return r;
    };
    const glm::vec3 boxCenter = (lo + hi) * 0.5f;
    const float boxRadius = radiusAround(boxCenter);
    const float originRadius = radiusAround(glm::vec3(0.0f));
    // A tie goes to the origin. For vertices at x = 0 and x = 2 the box centre x = 1 gives radius
    // 1 and the origin gives 2, so the box centre is taken.
    boundsCenter_ = originRadius <= boxRadius ? glm::vec3(0.0f) : boxCenter;
    boundsRadius_ = std::min(originRadius, boxRadius);
}

namespace {

// A grid of (columns + 1) x (rows + 1) vertices from `at(u, v)` with u, v in 0..1; the
// quads between them skip triangles that collapse at a pole.
template <class At>
void AddGrid(std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices, int columns,
             int rows, At at, bool skipPoleTriangles) {
    // Indices count from the vertices already present, so a grid can be appended to other
    // geometry. Columns and rows must be at least 1, since both are divisors below.
    const auto base = static_cast<uint32_t>(vertices.size());
    for (int r = 0; r <= rows; ++r) {
        // The last column repeats the first one's place on a closed shape, but with u = 1 instead
        // of 0. Sharing those vertices would squeeze the whole texture backwards into the last
        // strip.
        for (int c = 0; c <= columns; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(columns);
            const float v = static_cast<float>(r) / static_cast<float>(rows);
            vertices.push_back(at(u, v));
        }
    }
    const auto stride = static_cast<uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // With 32 columns the stride is 33, so the quad at row 1, column 2 of a first grid has
            // i0 = 35, i1 = 36, i2 = 68 and i3 = 69.
            const uint32_t i0 = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            const uint32_t i1 = i0 + 1;
            const uint32_t i2 = i0 + stride;
            const uint32_t i3 = i2 + 1;
            // Row 0 is the bottom; quads run counter-clockwise seen from outside.
            if (!(skipPoleTriangles && r == 0)) {
                // In the bottom row of a poled shape i0 and i1 lie on the same point, so this
                // triangle would have no area.
                indices.insert(indices.end(), {i0, i1, i3});
            }
            if (!(skipPoleTriangles && r == rows - 1)) {
                // The same holds for i2 and i3 in the top row. With a single row both triangles of
                // a quad would be skipped, so a poled shape needs at least two rows.
                indices.insert(indices.end(), {i0, i3, i2});
            }
        }
    }
}

glm::vec3 OnCircle(float u) {
    // A quarter turn, u = 0.25, lands on +x.
    const float a = u * glm::two_pi<float>();
    // Counter-clockwise seen from +y: x = sin, z = cos puts u=0 at +z.
    return {std::sin(a), 0.0f, std::cos(a)};
}

void AddDisc(std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices, float radius,
             float y, int segments, bool facingUp) {
    // The disc brings its own rim vertices, because a wall's vertices at the same places carry
    // sideways normals and would shade the edge as if it were round.
    const auto center = static_cast<uint32_t>(vertices.size());
    const glm::vec3 normal{0.0f, facingUp ? 1.0f : -1.0f, 0.0f};
    vertices.push_back({{0.0f, y, 0.0f}, normal, {0.5f, 0.5f}});
    // The rim's first point is repeated at its end, so a + 1 needs no wrap-around: with 8 segments
    // and the centre at 0 the rim is 1 to 9, and the last triangle uses 0, 8 and 9.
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
            // Seen from below the rim runs the other way round, so the order is swapped to keep
            // the front face outwards.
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
            const float polar = (1.0f - v) * glm::pi<float>();  // 0 at the top
            const glm::vec3 ring = OnCircle(u);
            // The ring shrinks by sin(polar) towards the poles while cos(polar) gives the height,
            // so n has length 1 and serves as both the normal and the direction to the vertex.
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
    // Faces share no vertices: each corner exists three times, once per normal, which keeps the
    // edges sharp.
    for (const auto& [n, a, b] : faces) {
        const auto base = static_cast<uint32_t>(vertices.size());
        for (int i = 0; i < 4; ++i) {
            // The corners go (-,-), (+,-), (+,+), (-,+) along a and b, counter-clockwise seen from
            // outside because a x b is the normal.
            const float su = (i == 1 || i == 2) ? 1.0f : -1.0f;
            const float sv = (i >= 2) ? 1.0f : -1.0f;
            // The product with h works per axis. For size (2, 4, 6), h is (1, 2, 3), and the first
            // corner of the +x face is (1, -1, 1) * h = (1, -2, 3).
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
    // The wall is one row of quads. Neither of its edges shrinks to a point, so no triangles may
    // be skipped; with one row, skipping would remove the wall altogether.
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

// Lies flat at y = 0 and faces +y. Cells must be at least 1, as it divides below.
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
            // Rows advance towards +z here, not upwards as in AddGrid(), so the triangles go to
            // the next row first; AddGrid()'s order would make them face down.
            indices.insert(indices.end(),
                           {i0, i0 + stride, i0 + stride + 1, i0, i0 + stride + 1, i0 + 1});
        }
    }
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5, so the ends reach y
    // = -1 and 1. A height below twice the radius gives 0, and the result is a sphere taller than
    // was asked.
    const float tube = std::max(0.0f, height * 0.5f - radius);
    // One grid over the whole profile: the lower half-ring set is shifted down, the upper up.
    const int halfRings = std::max(1, rings / 2);
    // There is one row more than the sphere needs, because the equator ring is used twice and the
    // band between its two copies forms the tube.
    AddGrid(
        vertices, indices, segments, 2 * halfRings + 1,
        [=](float u, float v) {
            // The row number is recovered from v by rounding, as the float product can fall just
            // under a whole number and a plain cast would then pick the row below.
            const int row =
                static_cast<int>(std::lround(v * static_cast<float>(2 * halfRings + 1)));
            const bool upper = row > halfRings;
            // With rings = 16, halfRings is 8: rows 8 and 9 both give k = 8 and polar = pi / 2,
            // the first shifted down by the tube length and the second up.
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
    const glm::vec3 n{0.0f, 0.0f, -1.0f};
    std::vector<MeshVertex> vertices{{{-w, -h, 0}, n, {0, 0}},
                                     {{w, -h, 0}, n, {1, 0}},
                                     {{w, h, 0}, n, {1, 1}},
                                     {{-w, h, 0}, n, {0, 1}}};
    // Counter-clockwise seen from -z.
    std::vector<uint32_t> indices{0, 2, 1, 0, 3, 2};
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

std::shared_ptr<Mesh> Mesh::HeightField(float width, float depth, int columns, int rows,
                                        const std::vector<float>& heights,
                                        const glm::vec2& uvTiles) {
    // Columns and rows count vertices here, not cells. At least two of each are needed, or the
    // spacing below would divide by zero.
    columns = std::max(columns, 2);
    rows = std::max(rows, 2);
    const float dx = width / static_cast<float>(columns - 1);
    const float dz = depth / static_cast<float>(rows - 1);
    // Heights are stored row by row along +x. Neighbours beyond the edge are clamped onto it, and
    // an entry missing from a short list counts as 0.
    const auto at = [&](int c, int r) {
        c = std::clamp(c, 0, columns - 1);
        r = std::clamp(r, 0, rows - 1);
        const size_t i =
            static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c);
        return i < heights.size() ? heights[i] : 0.0f;
    };
    std::vector<MeshVertex> vertices;
    vertices.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(columns - 1);
            const float v = static_cast<float>(r) / static_cast<float>(rows - 1);
            // The slope from the neighbours on either side (one-sided at the edges).
            const float sx =
                (at(c + 1, r) - at(c - 1, r)) /
                (dx * static_cast<float>(std::min(c + 1, columns - 1) - std::max(c - 1, 0)));
            const float sz =
                (at(c, r + 1) - at(c, r - 1)) /
                (dz * static_cast<float>(std::min(r + 1, rows - 1) - std::max(r - 1, 0)));
            // The vector (-sx, 1, -sz) stands at right angles to both slopes; on level ground it
            // is straight up.
            vertices.push_back({{(u - 0.5f) * width, at(c, r), (v - 0.5f) * depth},
                                glm::normalize(glm::vec3(-sx, 1.0f, -sz)),
                                {u * uvTiles.x, v * uvTiles.y}});
        }
    }
    std::vector<uint32_t> indices;
    const auto stride = static_cast<uint32_t>(columns);
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < columns; ++c) {
            const uint32_t i0 = static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            indices.insert(indices.end(),
                           {i0, i0 + stride, i0 + stride + 1, i0, i0 + stride + 1, i0 + 1});
        }
    }
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

// The kind's number is the index, so the list below must keep the order of PrimitiveMesh;
// CoarsePrimitive() depends on the same order.
std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveMesh kind) {
    // Immutable once made, so one copy per process serves every scene.
    static const std::array<std::shared_ptr<const Mesh>, 6> meshes{
        Sphere(0.5f, 32, 16),    Box(glm::vec3(1.0f)),        Cylinder(0.5f, 2.0f, 32),
        Plane(10.0f, 10.0f, 10), Capsule(0.5f, 2.0f, 32, 16), Quad(1.0f, 1.0f)};
    return meshes[static_cast<size_t>(kind)];
}

// Round shapes have half the segments and rings, taking the sphere from 960 triangles to 224. Box,
// plane and quad are the very objects Primitive() returns.
std::shared_ptr<const Mesh> Mesh::CoarsePrimitive(PrimitiveMesh kind) {
    static const std::array<std::shared_ptr<const Mesh>, 6> meshes{
        Sphere(0.5f, 16, 8),        Primitive(PrimitiveMesh::Box),
        Cylinder(0.5f, 2.0f, 16),   Primitive(PrimitiveMesh::Plane),
        Capsule(0.5f, 2.0f, 16, 8), Primitive(PrimitiveMesh::Quad)};
    return meshes[static_cast<size_t>(kind)];
}

namespace {

Result<std::shared_ptr<Mesh>> MeshFailure(const std::string& file, const std::string& message) {
    return Result<std::shared_ptr<Mesh>>::Failure(fmt::format("{}: {}", file, message));
}

}  // namespace

Result<std::shared_ptr<Mesh>> AssetLoader<Mesh>::Load(Assets& assets,
                                                      const std::string& relativePath) {
    auto path = assets.Paths().Resolve(relativePath);
    if (!path) {
        return Result<std::shared_ptr<Mesh>>::Failure(fmt::format(
            "mesh \"{}\" not found in {}", relativePath, assets.Paths().Root().string()));
    }
    // Through the shared store when there is one: each simulated race would parse the
    // terrain's heights again.
    auto parsed = assets.ParseJson(*path);
    if (!parsed) {
        return Result<std::shared_ptr<Mesh>>::Failure(parsed.ErrorMessage());
    }
    const std::string file = path->string();
    const nlohmann::json& j = *parsed.Value();
    // The tests run in this order because reading an absent key of a const JSON object with [] is
    // not allowed.
    if (!j.is_object() || !j.contains("heightField") || !j["heightField"].is_object()) {
        return MeshFailure(file, "/heightField: expected an object");
    }
    const nlohmann::json& field = j["heightField"];
    for (const char* key : {"width", "depth", "columns", "rows"}) {
        if (!field.contains(key) || !field[key].is_number() || field[key].get<double>() <= 0.0) {
            return MeshFailure(file,
                               fmt::format("/heightField/{}: expected a positive number", key));
        }
    }
    // Fractions are cut off, so 1.5 columns pass the test for a positive number but become 1 and
    // are refused below.
    const int columns = field["columns"].get<int>();
    const int rows = field["rows"].get<int>();
    // A grid the renderer can index with 32 bits and no more than a large terrain needs.
    constexpr int MAX_SIDE = 4096;
    if (columns < 2 || rows < 2 || columns > MAX_SIDE || rows > MAX_SIDE) {
        return MeshFailure(file,
                           fmt::format("/heightField: columns and rows must be 2 to {}", MAX_SIDE));
    }
    // The reference keeps the temporary that value() returns alive to the end of the function. An
    // absent list becomes an empty one and fails the size test.
    const nlohmann::json& heights = field.value("heights", nlohmann::json::array());
    if (!heights.is_array() ||
        heights.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows)) {
        return MeshFailure(file, "/heightField/heights: expected columns × rows numbers");
    }
    std::vector<float> values;
    values.reserve(heights.size());
    for (const nlohmann::json& h : heights) {
        if (!h.is_number() || !std::isfinite(h.get<double>())) {
            return MeshFailure(file, "/heightField/heights: expected numbers");
        }
        values.push_back(h.get<float>());
    }
    // Without uvTiles the texture is laid once over the whole field.
    glm::vec2 tiles{1.0f};
    if (field.contains("uvTiles")) {
        const nlohmann::json& t = field["uvTiles"];
        if (!t.is_array() || t.size() != 2 || !t[0].is_number() || !t[1].is_number()) {
            return MeshFailure(file, "/heightField/uvTiles: expected [u, v]");
        }
        tiles = {t[0].get<float>(), t[1].get<float>()};
    }
    auto mesh = Mesh::HeightField(field["width"].get<float>(), field["depth"].get<float>(), columns,
                                  rows, values, tiles);
    // This name is what FieldCodec<MeshRef>::Write() stores and Read() loads again.
    mesh->SetName(relativePath);
    return mesh;
}

bool FieldCodec<MeshRef>::Read(const nlohmann::json& j, MeshRef& out, ReadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_string()) {
        return ctx.Fail("expected a mesh path such as \"meshes/Ground.json\", or null");
    }
    auto loaded = ctx.GetAssets().Load<Mesh>(j.get<std::string>());
    // Only a value of the wrong type fails the field.
    if (!loaded) {
        // Scenery is not worth refusing the scene for: the renderer's own shape stands in.
        ctx.GetAssets().WarnMissing(
            j.get<std::string>(),
            fmt::format("{}: {}: {}", ctx.File(), ctx.Pointer(), loaded.ErrorMessage()));
        out.reset();
        return true;
    }
    out = loaded.Value();
    return true;
}

bool FieldCodec<MeshRef>::Write(const MeshRef& value, nlohmann::json& out, WriteContext& ctx) {
    if (!value) {
        out = nullptr;
        return true;
    }
    if (value->Name().empty()) {
        return ctx.Fail("a mesh made in code has no path to write");
    }
    out = value->Name();
    return true;
}

}  // namespace orbrace
