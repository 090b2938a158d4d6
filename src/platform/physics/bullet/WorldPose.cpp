// Composing world poses down the Transform parents, and placing collider shapes on them.

#include "platform/physics/bullet/WorldPose.h"

#include "platform/core/Transform.h"

namespace orbrace::physics_detail {

Pose WorldPoseOf(const Transform& transform) {
    Pose pose{transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
    for (const Transform* parent = transform.Parent(); parent != nullptr;
         parent = parent->Parent()) {
        // Each parent applies scale, then rotation, then translation. A position of (1, 0, 0)
        // under an unrotated parent at (0, 5, 0) with scale 2 becomes (2, 5, 0).
        pose.position = parent->LocalRotation() * (parent->LocalScale() * pose.position) +
                        parent->LocalPosition();
        pose.rotation = parent->LocalRotation() * pose.rotation;
        pose.scale = parent->LocalScale() * pose.scale;
    }
    return pose;
}

// The centre is offset with the signed scale, but the shape gets its absolute value: centre (1, 0,
// 0) at scale -2 moves by -2 and has size 2.
Placement PlacementOf(const Pose& pose, const glm::vec3& center) {
    return {pose.position + pose.rotation * (pose.scale * center), pose.rotation,
            glm::abs(pose.scale)};
}

btTransform ToBt(const Placement& p) {
    return bullet::ToBt(p.position, p.rotation);
}

}  // namespace orbrace::physics_detail
