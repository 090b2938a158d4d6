/*
 * Sorts a mesh's triangles into groups that lie near each other by dropping their centroids into a
 * flat grid of cells, then writes the cells out one after another as a new index list.
 * MeshPieces::Of runs the steps: centroids first, then the grid fitted to them, then one piece
 * with its bounding sphere for each cell that received a triangle. Vertices are neither copied nor
 * reordered, so the resulting indices are only valid with the vertex array of the mesh they came
 * from.
 */
#include "platform/render/MeshPieces.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Mesh.h"

namespace orbrace {

namespace {

glm::vec3 Centroid(const Mesh& mesh, size_t triangle) {
    const auto& v = mesh.Vertices();
    const auto& i = mesh.Indices();
    return (v[i[3 * triangle]].position + v[i[3 * triangle + 1]].position +
            v[i[3 * triangle + 2]].position) /
           3.0f;
}

// A grid over the two widest axes of the centroids' box, with about one cell per piece.
struct Grid {
    glm::vec3 low;
    glm::vec3 size;
    int axisA;
    int axisB;
    int cellsA;
    int cellsB;

    int CellOf(const glm::vec3& p) const {
        const auto cell = [](float at, float low, float size, int cells) {
            // A centroid on the upper edge gives t = 1 and so the index `cells`, one too many; the
            // clamp puts it in the last cell. An axis without extent sends everything to cell 0
            // instead of dividing by zero.
            const float t = size > 0.0f ? (at - low) / size : 0.0f;
            return std::clamp(static_cast<int>(t * static_cast<float>(cells)), 0, cells - 1);
        };
        return cell(p[axisB], low[axisB], size[axisB], cellsB) * cellsA +
               cell(p[axisA], low[axisA], size[axisA], cellsA);
    }
};

// Needs at least one centroid. Cells come out roughly square: 8 pieces over a spread of 200 by 100
// give ratio 2, cellsA = sqrt(16) = 4 and cellsB = 11 / 4 = 2.
Grid GridFor(const std::vector<glm::vec3>& centroids, size_t pieces) {
    glm::vec3 low = centroids.front();
    glm::vec3 high = low;
    for (const glm::vec3& c : centroids) {
        low = glm::min(low, c);
        high = glm::max(high, c);
    }
    const glm::vec3 size = high - low;
    int thinnest = 0;
    for (int axis = 1; axis < 3; ++axis) {
        if (size[axis] < size[thinnest]) {
            thinnest = axis;
        }
    }
    const int a = thinnest == 0 ? 1 : 0;
    const int b = thinnest == 2 ? 1 : 2;
    const float ratio = size[b] > 0.0f ? size[a] / size[b] : 1.0f;
    const int cellsA =
        std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<float>(pieces) * ratio))));
    const int cellsB = std::max(1, static_cast<int>((pieces + cellsA - 1) / cellsA));
    return {low, size, a, b, cellsA, cellsB};
}

// Centres on the bounding box and reaches to the farthest vertex, so the sphere holds every
// corner, though it may not be the smallest. `count` must be at least 1.
glm::vec4 SphereAround(const Mesh& mesh, const std::vector<uint32_t>& indices, size_t first,
                       size_t count) {
    const auto& v = mesh.Vertices();
    glm::vec3 low = v[indices[first]].position;
    glm::vec3 high = low;
    for (size_t k = first; k < first + count; ++k) {
        low = glm::min(low, v[indices[k]].position);
        high = glm::max(high, v[indices[k]].position);
    }
    const glm::vec3 center = (low + high) * 0.5f;
    float radius = 0.0f;
    for (size_t k = first; k < first + count; ++k) {
        radius = std::max(radius, glm::length(v[indices[k]].position - center));
    }
    return {center, radius};
}

}  // namespace

MeshPieces MeshPieces::Of(const Mesh& mesh) {
    MeshPieces result;
    const size_t triangles = mesh.Indices().size() / 3;
    if (triangles <= 2 * TRIANGLES_PER_PIECE) {
        result.indices = mesh.Indices();
        if (!result.indices.empty()) {
            result.pieces.push_back({0, static_cast<uint32_t>(result.indices.size()),
                                     glm::vec4(mesh.BoundsCenter(), mesh.BoundsRadius())});
        }
        return result;
    }
    std::vector<glm::vec3> centroids(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        centroids[t] = Centroid(mesh, t);
    }
    // Rounded up: 2049 triangles ask for 3 pieces.
    const Grid grid =
        GridFor(centroids, (triangles + TRIANGLES_PER_PIECE - 1) / TRIANGLES_PER_PIECE);
    std::vector<std::vector<uint32_t>> cells(static_cast<size_t>(grid.cellsA * grid.cellsB));
    // Filling in ascending triangle order is what keeps the mesh's order within a piece.
    for (size_t t = 0; t < triangles; ++t) {
        cells[static_cast<size_t>(grid.CellOf(centroids[t]))].push_back(static_cast<uint32_t>(t));
    }
    result.indices.reserve(mesh.Indices().size());
    for (const std::vector<uint32_t>& cell : cells) {
        // An empty cell has no first vertex for SphereAround to start from.
        if (cell.empty()) {
            continue;
        }
        const size_t first = result.indices.size();
        for (uint32_t t : cell) {
            const auto* corners = &mesh.Indices()[3 * static_cast<size_t>(t)];
            result.indices.insert(result.indices.end(), corners, corners + 3);
        }
        const size_t count = result.indices.size() - first;
        result.pieces.push_back({static_cast<uint32_t>(first), static_cast<uint32_t>(count),
                                 SphereAround(mesh, result.indices, first, count)});
    }
    return result;
}

}  // namespace orbrace
