#pragma once

#include <cstdint>

#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace orbrace {

class Collider;
class Rigidbody;

// Stored in a Bullet object's user pointer: what the object stands for.
struct ObjectTag {
    Collider* collider = nullptr;  // a standalone collider (static or trigger)
    Rigidbody* body = nullptr;     // a body, whose compound children are colliders
};

// The Bullet side of one collider, owned by the collider.
struct ColliderProxy {
    bool registered = false;
    bool built = false;
    // While registered: the world's flag that some collider wants building, raised when
    // this one's shape changes.
    bool* worldWantsBuild = nullptr;
    // The body whose compound holds this shape (solid colliders under a Rigidbody).
    Rigidbody* attachedTo = nullptr;
    // The body a trigger rides on, so it never reports its own body.
    Rigidbody* triggerOwner = nullptr;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    // Standalone colliders only: static ones and triggers.
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;
    // The collider object's world pose when the Bullet pose was last set from it.
    struct {
        glm::vec3 position{NAN};
        glm::quat rotation{NAN, NAN, NAN, NAN};
        glm::vec3 scale{NAN};
    } syncedPose;
    // The Transform's world stamp when syncedPose was taken: while it holds, the pose has
    // not moved and need not be composed again.
    uint64_t syncedStamp = 0;
    glm::vec3 builtScale{0.0f};
};

// The Bullet side of one Rigidbody, owned by the Rigidbody.
struct BodyProxy {
    bool registered = false;
    bool built = false;
    bool childrenDirty = true;
    int id = 0;  // Bullet user index shared by the body and its triggers
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motionState;  // kinematic bodies only
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> children;  // in compound child order
    ObjectTag tag;
    // The Transform's pose right after the body last wrote it (read back), so that a
    // Transform set from outside is seen as a teleport.
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace orbrace
