#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/render/DrawOrder.h"

namespace orbrace {
namespace {

struct Draw {
    std::string name;
    int program;
    int material;
    int mesh;
    DrawOrder::Key key;
};

// Draws listed in scene order, keyed with the programs, materials and meshes at the given
// places of their arrays: the arrays stand for the heap, reversed in the second layout.
std::vector<std::string> Ordered(std::vector<Draw> draws, bool reversedHeap) {
    std::array<char, 4> programs{};
    std::array<char, 4> materials{};
    std::array<char, 4> meshes{};
    const auto at = [reversedHeap](std::array<char, 4>& heap, int index) {
        return static_cast<const void*>(&heap[reversedHeap ? 3 - index : index]);
    };
    DrawOrder order;
    order.Clear();
    for (Draw& d : draws) {
        d.key = order.KeyOf(at(programs, d.program), at(materials, d.material), at(meshes, d.mesh),
                            true, true);
    }
    DrawOrder::Sort(draws);
    std::vector<std::string> names;
    for (const Draw& d : draws) {
        names.push_back(d.name);
    }
    return names;
}

// Two track surfaces in one plane (road and its coloured stripe) draw in one order whatever
// the allocator did: programs, materials and meshes by first use in the scene, draws of one
// kind in scene order.
TEST(DrawOrder, FollowsTheSceneNotTheHeap) {
    const std::vector<Draw> scene = {
        {"road 1", 0, 1, 0, {}}, {"stripe 1", 0, 2, 0, {}}, {"orb", 1, 3, 1, {}},
        {"road 2", 0, 1, 0, {}}, {"stripe 2", 0, 2, 0, {}}, {"road 3", 0, 1, 0, {}},
        {"sign", 0, 1, 2, {}},
    };
    const std::vector<std::string> expected = {"road 1",   "road 2",   "road 3", "sign",
                                               "stripe 1", "stripe 2", "orb"};
    EXPECT_EQ(Ordered(scene, false), expected);
    EXPECT_EQ(Ordered(scene, true), expected);
}

}  // namespace
}  // namespace orbrace
