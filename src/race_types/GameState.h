#pragma once

#include <cstdint>

#include "platform/core/EnumTraits.h"

namespace orbrace {

// The state of a race; pausing is not a state (time scale 0 while Ocurring).
enum class GameState : int32_t {
    None = 0,
    OnInitialAnimation = 1,
    SelectPlayer = 2,
    Ocurring = 3,
    End = 4,
};

ORBRACE_ENUM_NAMES(GameState, {"None", GameState::None},
                   {"OnInitialAnimation", GameState::OnInitialAnimation},
                   {"SelectPlayer", GameState::SelectPlayer}, {"Ocurring", GameState::Ocurring},
                   {"End", GameState::End});

}  // namespace orbrace
