#pragma once

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace orbrace {

// A sphere; under a non-uniform scale it takes the largest scale component.
class SphereCollider final : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    ColliderShape Shape() const override;

    static void Reflect(TypeBuilder<SphereCollider>& t);

private:
    float radius_ = 0.5f;
    glm::vec3 center_{0.0f};
};

}  // namespace orbrace
