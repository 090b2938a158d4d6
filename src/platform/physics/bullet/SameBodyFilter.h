#pragma once

// The broadphase filter that keeps a body from colliding with the triggers riding on it.

#include <btBulletDynamicsCommon.h>

namespace orbrace::physics_detail {

// Objects with no body have Bullet's default user index.
constexpr int NO_BODY = -1;

// Bodies and the triggers they carry share a user index; static objects have NO_BODY.
struct SameBodyFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

}  // namespace orbrace::physics_detail
