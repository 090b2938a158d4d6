#pragma once

#include <cstdint>

#include "platform/core/EnumTraits.h"

namespace orbrace {

// The element of an orb. The numbers are stored (marathon score list) and set in scene
// files: they must never change.
enum class Element : int32_t {
    None = 0,
    Fire = 1,
    Water = 2,
    Earth = 3,
    Air = 4,
};

ORBRACE_ENUM_NAMES(Element, {"None", Element::None}, {"Fire", Element::Fire},
                   {"Water", Element::Water}, {"Earth", Element::Earth}, {"Air", Element::Air});

}  // namespace orbrace
