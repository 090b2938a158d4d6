#pragma once

#include <cstdint>

#include "platform/core/EnumTraits.h"

namespace orbrace {

// How a racer is driven. The numbers are stored by the player selection, and arithmetic on
// them is relied on: a joystick type's joystick is its value - 2, the computer types are
// exactly 7 to 9.
enum class PlayerType : int32_t {
    None = 0,
    Click = 1,
    Keyboard = 2,
    Joystick1 = 3,
    Joystick2 = 4,
    Joystick3 = 5,
    Joystick4 = 6,
    CPUEasy = 7,
    CPUNormal = 8,
    CPUHard = 9,
};

ORBRACE_ENUM_NAMES(PlayerType, {"None", PlayerType::None}, {"Click", PlayerType::Click},
                   {"Keyboard", PlayerType::Keyboard}, {"Joystick1", PlayerType::Joystick1},
                   {"Joystick2", PlayerType::Joystick2}, {"Joystick3", PlayerType::Joystick3},
                   {"Joystick4", PlayerType::Joystick4}, {"CPUEasy", PlayerType::CPUEasy},
                   {"CPUNormal", PlayerType::CPUNormal}, {"CPUHard", PlayerType::CPUHard});

}  // namespace orbrace
