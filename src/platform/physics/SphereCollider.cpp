/*
 * Holds a sphere's radius and centre and copies them unscaled into a ColliderShape. Both setters
 * mark the shape dirty, a mark that PhysicsWorldState::Build clears once it has built from
 * Shape().
 */
#include "platform/physics/SphereCollider.h"

namespace orbrace {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeDirty();
}

void SphereCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    MarkShapeDirty();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.radius = radius_;
    shape.center = center_;
    return shape;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    ReflectCollider(t);
    t.Field("radius", &SphereCollider::radius_, -MAX_SIZE, MAX_SIZE);
    t.Field("center", &SphereCollider::center_, -MAX_SIZE, MAX_SIZE);
}

}  // namespace orbrace
