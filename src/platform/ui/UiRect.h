#pragma once

#include <glm/glm.hpp>

namespace orbrace {

// An axis-aligned rectangle given by its lower and upper corners. In canvas units y points
// up; in screen pixels y points down, so there `min` is the top-left corner.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static UiRect FromPositionSize(const glm::vec2& position, const glm::vec2& size) {
        return {position, position + size};
    }

    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    // Edges included, so two touching rectangles both contain their common edge.
    bool Contains(const glm::vec2& point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
};

}  // namespace orbrace
