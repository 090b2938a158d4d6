// Ground with relief from a height grid, as the scenery tool writes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Assets.h"
#include "platform/render/Mesh.h"
#include "support/TempAssets.h"

namespace orbrace {
namespace {

// A sloping plane h = a x + b z + c: every vertex sits on it and every normal is the plane's,
// edges included; every triangle faces up.
TEST(HeightField, APlaneOfHeightsGivesThatPlaneWithItsNormalEverywhere) {
    struct Case {
        float a, b, c;
        int columns, rows;
    };
    // The grids of the two sloping cases are not square, so mixing up columns and rows would show.
    // A level plane alone could not reveal heights read in the wrong order.
    for (const Case& k : {Case{0.0f, 0.0f, 2.0f, 3, 3}, Case{0.5f, 0.0f, 0.0f, 5, 4},
                          Case{-0.25f, 1.0f, -3.0f, 4, 6}}) {
        const float width = 8.0f;
        const float depth = 10.0f;
        std::vector<float> heights;
        for (int r = 0; r < k.rows; ++r) {
            for (int c = 0; c < k.columns; ++c) {
                // The grid is centred on the origin and its points include both edges, hence the
                // division by columns - 1: with 5 columns over a width of 8, x runs -4, -2, 0, 2,
                // 4. Heights go row by row, x changing fastest.
                const float x = -width / 2 + width * static_cast<float>(c) / (k.columns - 1);
                const float z = -depth / 2 + depth * static_cast<float>(r) / (k.rows - 1);
                heights.push_back(k.a * x + k.b * z + k.c);
            }
        }
        const auto mesh =
            Mesh::HeightField(width, depth, k.columns, k.rows, heights, glm::vec2(2.0f, 3.0f));
        ASSERT_EQ(mesh->Vertices().size(), static_cast<size_t>(k.columns * k.rows));
        // Each grid cell gives two triangles, so 5 x 4 points make 4 x 3 cells and 72 indices.
        ASSERT_EQ(mesh->Indices().size(), static_cast<size_t>(6 * (k.columns - 1) * (k.rows - 1)));
        // The upward normal of h = a x + b z + c is (-a, 1, -b) before normalizing; a slope of 0.5
        // along x gives about (-0.447, 0.894, 0).
        const glm::vec3 normal = glm::normalize(glm::vec3(-k.a, 1.0f, -k.b));
        for (const MeshVertex& v : mesh->Vertices()) {
            EXPECT_NEAR(v.position.y, k.a * v.position.x + k.b * v.position.z + k.c, 1e-4f);
            EXPECT_NEAR(glm::distance(v.normal, normal), 0.0f, 1e-4f);
            EXPECT_GE(v.uv.x, 0.0f);
            EXPECT_LE(v.uv.x, 2.0f + 1e-5f);
            EXPECT_LE(v.uv.y, 3.0f + 1e-5f);
        }
        // The range checks above would also pass if every u were 0; the last vertex has to reach
        // the full 2 repeats.
        EXPECT_NEAR(mesh->Vertices().back().uv.x, 2.0f, 1e-5f) << "uvTiles repeats across";
        for (size_t i = 0; i < mesh->Indices().size(); i += 3) {
            const glm::vec3 p0 = mesh->Vertices()[mesh->Indices()[i]].position;
            const glm::vec3 p1 = mesh->Vertices()[mesh->Indices()[i + 1]].position;
            const glm::vec3 p2 = mesh->Vertices()[mesh->Indices()[i + 2]].position;
            // A positive y means counter-clockwise seen from above. Being strict, the check also
            // rejects a collapsed triangle, whose cross product is zero.
            EXPECT_GT(glm::cross(p1 - p0, p2 - p0).y, 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(HeightField, AMeshFileLoadsOrSaysWhatIsWrongWithIt) {
    const std::string good =
        R"({"heightField": {"width": 4, "depth": 2, "columns": 2, "rows": 2, "heights": [0, 1, 2, 3]}})";
    struct Case {
        const char* text;
        const char* error;  // nullptr: loads
    };
    // The cases with a negative width or too many columns also have an empty heights array, yet
    // the message must still contain the complaint about the width or the grid size. The first
    // case points into `good`, which has to outlive this array.
    const Case cases[] = {
        {good.c_str(), nullptr},
        {R"({"mesh": 1})", "/heightField: expected an object"},
        {R"({"heightField": {"width": 4, "depth": 2, "columns": 2, "rows": 2, "heights": [0, 1, 2]}})",
         "/heightField/heights: expected columns × rows numbers"},
        {R"({"heightField": {"width": 4, "depth": 2, "columns": 2, "rows": 2, "heights": [0, 1, "2", 3]}})",
         "/heightField/heights: expected numbers"},
        {R"({"heightField": {"width": -4, "depth": 2, "columns": 2, "rows": 2, "heights": []}})",
         "/heightField/width: expected a positive number"},
        {R"({"heightField": {"width": 4, "depth": 2, "columns": 100000, "rows": 2, "heights": []}})",
         "columns and rows must be 2 to 4096"},
        {R"({"heightField": {"width": 4, "depth": 2, "columns": 2, "rows": 2, "uvTiles": 3, "heights": [0, 1, 2, 3]}})",
         "/heightField/uvTiles: expected [u, v]"},
    };
    int index = 0;
    for (const Case& c : cases) {
        test::TempAssets folder;
        const std::string name = "meshes/Case" + std::to_string(index++) + ".json";
        folder.Write(name, c.text);
        Assets assets{AssetPaths(folder.Root())};
        const auto loaded = assets.Load<Mesh>(name);
        if (c.error == nullptr) {
            ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
            EXPECT_EQ(loaded.Value()->Name(), name);
            // In a 2 x 2 grid the fourth height, 3, belongs to the last vertex.
            EXPECT_FLOAT_EQ(loaded.Value()->Vertices()[3].position.y, 3.0f);
            continue;
        }
        ASSERT_FALSE(loaded.Ok()) << c.text;
        // The message has to name the file as well as the faulty field.
        EXPECT_NE(loaded.ErrorMessage().find(name), std::string::npos) << loaded.ErrorMessage();
        EXPECT_NE(loaded.ErrorMessage().find(c.error), std::string::npos) << loaded.ErrorMessage();
    }
    // The temporary folder object lives only until the end of this statement; that is enough, as
    // the load below is meant to find no file.
    Assets assets{AssetPaths(test::TempAssets().Root())};
    EXPECT_FALSE(assets.Load<Mesh>("meshes/Missing.json").Ok());
}

}  // namespace
}  // namespace orbrace
