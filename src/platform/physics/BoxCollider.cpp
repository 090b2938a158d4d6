/*
 * Holds a box's size and centre and hands them to the physics backend as a ColliderShape; the
 * setters mark the shape dirty so that it is built anew.
 */
#include "platform/physics/BoxCollider.h"

namespace orbrace {

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    MarkShapeDirty();
}

void BoxCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    MarkShapeDirty();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.size = size_;
    shape.center = center_;
    return shape;
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    ReflectCollider(t);
    // The setters do not check these bounds.
    t.Field("size", &BoxCollider::size_, -MAX_SIZE, MAX_SIZE);
    t.Field("center", &BoxCollider::center_, -MAX_SIZE, MAX_SIZE);
}

}  // namespace orbrace
