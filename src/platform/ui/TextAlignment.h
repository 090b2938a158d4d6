/*
 * Lists nine places for a text, three rows of left, centre and right, and pairs each value with a
 * name of the same spelling.
 */
#pragma once

#include "platform/core/EnumTraits.h"

namespace orbrace {

// Where a text sits in its rectangle.
enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

// An enumerator added above needs its pair here to have a name.
ORBRACE_ENUM_NAMES(TextAlignment, {"TopLeft", TextAlignment::TopLeft}, {"Top", TextAlignment::Top},
                   {"TopRight", TextAlignment::TopRight}, {"Left", TextAlignment::Left},
                   {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right},
                   {"BottomLeft", TextAlignment::BottomLeft}, {"Bottom", TextAlignment::Bottom},
                   {"BottomRight", TextAlignment::BottomRight});

}  // namespace orbrace
