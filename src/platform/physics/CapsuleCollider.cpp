/*
 * Holds a capsule's measures and axis and hands them to the physics backend as a ColliderShape;
 * the setters mark the shape dirty so that it is built anew.
 */
#include "platform/physics/CapsuleCollider.h"

namespace orbrace {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int direction) {
    direction_ = direction;
    MarkShapeDirty();
}

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    MarkShapeDirty();
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.radius = radius_;
    // Measured over the caps: the default height 2 with radius 0.5 leaves a straight middle of 2 -
    // 2 * 0.5 = 1.
    shape.height = height_;
    shape.direction = direction_;
    shape.center = center_;
    return shape;
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    ReflectCollider(t);
    t.Field("radius", &CapsuleCollider::radius_, -MAX_SIZE, MAX_SIZE);
    t.Field("height", &CapsuleCollider::height_, -MAX_SIZE, MAX_SIZE);
    t.Field("direction", &CapsuleCollider::direction_);
    t.Field("center", &CapsuleCollider::center_, -MAX_SIZE, MAX_SIZE);
}

}  // namespace orbrace
