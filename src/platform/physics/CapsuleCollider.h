#pragma once

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace orbrace {

// A capsule along a local axis; `height` runs from cap tip to cap tip.
class CapsuleCollider final : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    // 0 = x, 1 = y, 2 = z.
    int Direction() const { return direction_; }
    void SetDirection(int direction);
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    ColliderShape Shape() const override;

    static void Reflect(TypeBuilder<CapsuleCollider>& t);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
    glm::vec3 center_{0.0f};
};

}  // namespace orbrace
