#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace orbrace {

// What a collider asks the physics backend to build, in the collider object's local units
// (before the object's scale is applied).
struct ColliderShape {
    enum class Kind { Sphere, Box, Capsule, Mesh };

    Kind kind = Kind::Sphere;
    glm::vec3 center{0.0f};
    float radius = 0.5f;                               // sphere, capsule
    glm::vec3 size{1.0f};                              // box: full edge lengths
    float height = 2.0f;                               // capsule: end to end, caps included
    int direction = 1;                                 // capsule axis: 0 = x, 1 = y, 2 = z
    const std::vector<glm::vec3>* vertices = nullptr;  // mesh
    const std::vector<int>* indices = nullptr;         // mesh: three per triangle
};

}  // namespace orbrace
