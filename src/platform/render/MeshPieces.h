#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace orbrace {

class Mesh;

// A mesh's triangles regrouped into pieces that lie together, each with its own bounding
// sphere, so that a large mesh (a landscape's ground) can be drawn in part: only the pieces
// in view. Within a piece the triangles keep their order.
struct MeshPieces {
    struct Piece {
        uint32_t firstIndex;
        uint32_t indexCount;
        glm::vec4 sphere;  // in mesh space: centre, radius in w
    };

    // About this many triangles or fewer to a piece; a mesh of no more than twice as many
    // stays one piece.
    static constexpr size_t TRIANGLES_PER_PIECE = 1024;

    static MeshPieces Of(const Mesh& mesh);

    std::vector<uint32_t> indices;  // the mesh's, piece after piece
    std::vector<Piece> pieces;
};

}  // namespace orbrace
