#pragma once

#include <cstdint>

namespace orbrace {

// Which scenes are loaded and how often their objects and components have changed: while
// it stays equal, lists gathered from the scenes are still right.
struct SceneStructure {
    int activeSceneId = -1;
    uint64_t activeVersion = 0;
    uint64_t persistentVersion = 0;
    bool operator==(const SceneStructure&) const = default;
};

}  // namespace orbrace
