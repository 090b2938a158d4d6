#pragma once

#include <cstdint>

#include "platform/core/EnumTraits.h"

namespace orbrace {

// How a looping tween starts its next round: from the start again, or back the way it came
// (there and back again, each leg with the same easing).
enum class LoopType : uint8_t { Restart, Yoyo };

ORBRACE_ENUM_NAMES(LoopType, {"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo});

}  // namespace orbrace
