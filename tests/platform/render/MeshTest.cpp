#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/render/Mesh.h"

namespace orbrace {
namespace {

struct SphereCase {
    float radius;
    int segments;
    int rings;
};

class SphereMesh : public ::testing::TestWithParam<SphereCase> {};

TEST_P(SphereMesh, CountsNormalsAndPositionsFollowTheUvSphereFormulas) {
    const SphereCase c = GetParam();
    const auto mesh = Mesh::Sphere(c.radius, c.segments, c.rings);
    // A ring of segments+1 vertices (the seam doubled) for each of rings+1 latitudes; the
    // quads touching a pole lose their collapsed triangle.
    EXPECT_EQ(mesh->Vertices().size(), static_cast<size_t>((c.rings + 1) * (c.segments + 1)));
    EXPECT_EQ(mesh->Indices().size(), static_cast<size_t>(3 * 2 * c.segments * (c.rings - 1)));
    for (const MeshVertex& v : mesh->Vertices()) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::length(v.position), c.radius, 1e-5f);
        EXPECT_NEAR(glm::distance(v.normal * c.radius, v.position), 0.0f, 1e-5f);
    }
    // Latitude r sits at height -cos(pi r / rings) * radius (row 0 is the south pole).
    for (int r = 0; r <= c.rings; ++r) {
        const float expected =
            -std::cos(glm::pi<float>() * static_cast<float>(r) / static_cast<float>(c.rings)) *
            c.radius;
        EXPECT_NEAR(mesh->Vertices()[static_cast<size_t>(r * (c.segments + 1))].position.y,
                    expected, 1e-5f);
    }
    EXPECT_NEAR(mesh->BoundsRadius(), c.radius, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SphereMesh,
                         ::testing::Values(SphereCase{0.5f, 32, 16}, SphereCase{2.0f, 3, 2},
                                           SphereCase{1.0f, 7, 5}));

// Every triangle of a closed convex shape faces away from its centre, so back-face culling
// never hides the outside.
TEST(PrimitiveMeshes, TrianglesWindCounterClockwiseSeenFromOutside) {
    for (PrimitiveMesh kind : {PrimitiveMesh::Sphere, PrimitiveMesh::Box, PrimitiveMesh::Cylinder,
                               PrimitiveMesh::Capsule}) {
        const auto mesh = Mesh::Primitive(kind);
        const auto& v = mesh->Vertices();
        const auto& idx = mesh->Indices();
        ASSERT_EQ(idx.size() % 3, 0u);
        for (size_t i = 0; i < idx.size(); i += 3) {
            const glm::vec3 a = v[idx[i]].position;
            const glm::vec3 b = v[idx[i + 1]].position;
            const glm::vec3 c = v[idx[i + 2]].position;
            const glm::vec3 n = glm::cross(b - a, c - a);
            ASSERT_GT(glm::length(n), 1e-7f)
                << EnumName(kind) << " has a collapsed triangle at " << i;
            EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f), 0.0f) << EnumName(kind) << " triangle " << i;
            // The stored normals agree with the winding.
            EXPECT_GT(glm::dot(n, v[idx[i]].normal), 0.0f) << EnumName(kind) << " triangle " << i;
        }
    }
}

TEST(PrimitiveMeshes, SizesMatchTheEditorPrimitives) {
    struct Case {
        PrimitiveMesh kind;
        glm::vec3 extent;  // full size along x, y, z
    };
    const Case cases[] = {{PrimitiveMesh::Sphere, {1, 1, 1}},   {PrimitiveMesh::Box, {1, 1, 1}},
                          {PrimitiveMesh::Cylinder, {1, 2, 1}}, {PrimitiveMesh::Capsule, {1, 2, 1}},
                          {PrimitiveMesh::Plane, {10, 0, 10}},  {PrimitiveMesh::Quad, {1, 1, 0}}};
    for (const Case& c : cases) {
        glm::vec3 lo(1e9f);
        glm::vec3 hi(-1e9f);
        for (const MeshVertex& v : Mesh::Primitive(c.kind)->Vertices()) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(hi[axis] - lo[axis], c.extent[axis], 1e-4f)
                << EnumName(c.kind) << " axis " << axis;
        }
    }
}

TEST(PrimitiveMeshes, BoxHasFourVerticesAndTwoTrianglesPerFace) {
    const auto box = Mesh::Box(glm::vec3(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(box->Vertices().size(), 24u);
    EXPECT_EQ(box->Indices().size(), 36u);
    for (const MeshVertex& v : box->Vertices()) {
        // Each vertex lies on the face its normal names.
        const glm::vec3 half{1.0f, 2.0f, 3.0f};
        EXPECT_NEAR(glm::dot(v.position, v.normal), glm::dot(glm::abs(v.normal), half), 1e-5f);
    }
}

// The coarse shapes stand in for the primitives at a distance: the same size, half the
// segments; shapes without a curve are the primitive itself.
TEST(PrimitiveMeshes, CoarseVersionsHaveFewerTrianglesAndTheSameBounds) {
    for (PrimitiveMesh kind :
         {PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder, PrimitiveMesh::Capsule}) {
        const auto fine = Mesh::Primitive(kind);
        const auto coarse = Mesh::CoarsePrimitive(kind);
        EXPECT_LE(coarse->Indices().size() * 2, fine->Indices().size()) << EnumName(kind);
        EXPECT_NEAR(coarse->BoundsRadius(), fine->BoundsRadius(), 0.01f) << EnumName(kind);
    }
    for (PrimitiveMesh kind : {PrimitiveMesh::Box, PrimitiveMesh::Plane, PrimitiveMesh::Quad}) {
        EXPECT_EQ(Mesh::CoarsePrimitive(kind), Mesh::Primitive(kind)) << EnumName(kind);
    }
}

}  // namespace
}  // namespace orbrace
