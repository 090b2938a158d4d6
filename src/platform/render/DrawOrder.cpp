/*
 * Numbers programs, materials and meshes by first appearance since Clear, so keys compare small
 * ranks instead of pointers.
 */
#include "platform/render/DrawOrder.h"

namespace orbrace {

void DrawOrder::Clear() {
    programs_.clear();
    materials_.clear();
    meshes_.clear();
}

int DrawOrder::RankOf(std::unordered_map<const void*, int>& ranks, const void* thing) {
    // A new thing gets the map's size before insertion (0, then 1); a known one keeps its rank.
    return ranks.try_emplace(thing, static_cast<int>(ranks.size())).first->second;
}

DrawOrder::Key DrawOrder::KeyOf(const void* program, const void* material, const void* mesh,
                                bool castShadows, bool receiveShadows) {
    return {RankOf(programs_, program),
            RankOf(materials_, material),
            RankOf(meshes_, mesh),
            false,
            castShadows,
            receiveShadows};
}

}  // namespace orbrace
