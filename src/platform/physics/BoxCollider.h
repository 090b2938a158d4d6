#pragma once

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace orbrace {

// An axis-aligned box in the object's local space.
class BoxCollider final : public Collider {
public:
    // Full edge lengths.
    const glm::vec3& Size() const { return size_; }
    void SetSize(const glm::vec3& size);
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    ColliderShape Shape() const override;

    static void Reflect(TypeBuilder<BoxCollider>& t);

private:
    glm::vec3 size_{1.0f};
    glm::vec3 center_{0.0f};
};

}  // namespace orbrace
