#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/MeshPieces.h"

namespace orbrace {
namespace {

using Triangle = std::array<uint32_t, 3>;

std::vector<Triangle> SortedTriangles(const std::vector<uint32_t>& indices) {
    std::vector<Triangle> triangles;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        triangles.push_back({indices[i], indices[i + 1], indices[i + 2]});
    }
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

// A ground of 64 x 48 cells (6144 triangles) is cut into pieces of about 1024 triangles
// that hold every triangle once, each inside its own sphere; a sphere stays one piece.
TEST(MeshPieces, LargeMeshesSplitIntoPiecesThatHoldEveryTriangleOnce) {
    const std::vector<float> heights(65 * 49, 0.0f);
    const auto ground = Mesh::HeightField(640.0f, 480.0f, 65, 49, heights, {1.0f, 1.0f});
    const MeshPieces pieces = MeshPieces::Of(*ground);
    ASSERT_GE(pieces.pieces.size(), 5u);
    EXPECT_LE(pieces.pieces.size(), 8u);
    size_t next = 0;
    for (const MeshPieces::Piece& piece : pieces.pieces) {
        EXPECT_EQ(piece.firstIndex, next);
        EXPECT_LE(piece.indexCount, 3 * 2 * MeshPieces::TRIANGLES_PER_PIECE);
        next += piece.indexCount;
        for (size_t k = piece.firstIndex; k < piece.firstIndex + piece.indexCount; ++k) {
            const glm::vec3 p = ground->Vertices()[pieces.indices[k]].position;
            EXPECT_LE(glm::length(p - glm::vec3(piece.sphere)), piece.sphere.w + 1e-3f);
        }
        // A piece is a patch, far smaller than the ground.
        EXPECT_LT(piece.sphere.w, 250.0f);
    }
    EXPECT_EQ(next, ground->Indices().size());
    EXPECT_EQ(SortedTriangles(pieces.indices), SortedTriangles(ground->Indices()));

    const auto sphere = Mesh::Primitive(PrimitiveMesh::Sphere);
    const MeshPieces whole = MeshPieces::Of(*sphere);
    ASSERT_EQ(whole.pieces.size(), 1u);
    EXPECT_EQ(whole.indices, sphere->Indices());
    EXPECT_EQ(whole.pieces[0].indexCount, sphere->Indices().size());
}

}  // namespace
}  // namespace orbrace
