#pragma once

#include <string>

#include "platform/ui/UiRect.h"

namespace orbrace::test {

// Pixels two boxes may share (an edge, a rounding) and still count as apart or inside.
constexpr float BOX_SLACK = 0.5f;

inline bool Overlap(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x - BOX_SLACK && b.min.x < a.max.x - BOX_SLACK &&
           a.min.y < b.max.y - BOX_SLACK && b.min.y < a.max.y - BOX_SLACK;
}

inline bool Inside(const UiRect& inner, const UiRect& outer) {
    return inner.min.x >= outer.min.x - BOX_SLACK && inner.min.y >= outer.min.y - BOX_SLACK &&
           inner.max.x <= outer.max.x + BOX_SLACK && inner.max.y <= outer.max.y + BOX_SLACK;
}

inline std::string Describe(const UiRect& r) {
    return "(" + std::to_string(static_cast<int>(r.min.x)) + ", " +
           std::to_string(static_cast<int>(r.min.y)) + ")-(" +
           std::to_string(static_cast<int>(r.max.x)) + ", " +
           std::to_string(static_cast<int>(r.max.y)) + ")";
}

}  // namespace orbrace::test
