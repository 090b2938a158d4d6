#pragma once

#include <cstdint>

#include "platform/core/EnumTraits.h"

namespace orbrace {

// The kind of a card and of the effect it sets off. The numbers jump from 0 to 5 and are
// set in scene files; the random deal relies on None being the lowest member.
enum class CardType : int32_t {
    None = 0,
    Explode = 5,
    Squirt = 6,
    Cyclone = 7,
    Earthquake = 8,
};

ORBRACE_ENUM_NAMES(CardType, {"None", CardType::None}, {"Explode", CardType::Explode},
                   {"Squirt", CardType::Squirt}, {"Cyclone", CardType::Cyclone},
                   {"Earthquake", CardType::Earthquake});

}  // namespace orbrace
