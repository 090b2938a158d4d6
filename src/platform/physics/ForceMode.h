#pragma once

#include "platform/core/EnumTraits.h"

namespace orbrace {

// How Rigidbody::AddForce reads its vector.
enum class ForceMode {
    Force,           // newtons, spread over the next physics step (mass-dependent)
    Acceleration,    // units/s², over the next physics step (mass-independent)
    Impulse,         // newton-seconds, at once (mass-dependent)
    VelocityChange,  // units/s, at once (mass-independent)
};

ORBRACE_ENUM_NAMES(ForceMode, {"Force", ForceMode::Force},
                   {"Acceleration", ForceMode::Acceleration}, {"Impulse", ForceMode::Impulse},
                   {"VelocityChange", ForceMode::VelocityChange});

}  // namespace orbrace
