#pragma once

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace orbrace {

// A draw order of opaque meshes that depends on the scene alone, never on where things sit
// in memory: programs, materials and meshes are ranked by their first use in scene order,
// and draws of the same rank keep their scene order. Where two surfaces lie in one plane the
// one drawn first wins the depth test, so an order that followed heap addresses would let
// them flicker from run to run and after every allocation.
class DrawOrder {
public:
    struct Key {
        int program = 0;
        int material = 0;
        int mesh = 0;
        // Drawn with fewer triangles (ranked by the mesh it stands for).
        bool coarse = false;
        bool castShadows = false;
        bool receiveShadows = false;

        bool operator<(const Key& other) const {
            return std::tie(program, material, mesh, coarse, castShadows, receiveShadows) <
                   std::tie(other.program, other.material, other.mesh, other.coarse,
                            other.castShadows, other.receiveShadows);
        }
    };

    // Forgets the ranks; once per frame, before its draws are keyed in scene order.
    void Clear();
    Key KeyOf(const void* program, const void* material, const void* mesh, bool castShadows,
              bool receiveShadows);

    // Sorts items with a `key` member by it, equal keys in the order given.
    template <class Item>
    static void Sort(std::vector<Item>& items) {
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.key < b.key; });
    }

private:
    static int RankOf(std::unordered_map<const void*, int>& ranks, const void* thing);

    std::unordered_map<const void*, int> programs_;
    std::unordered_map<const void*, int> materials_;
    std::unordered_map<const void*, int> meshes_;
};

}  // namespace orbrace
