// Which broadphase pairs Bullet may look at: the group masks, and never a body with its own
// triggers.

#include "platform/physics/bullet/SameBodyFilter.h"

namespace orbrace::physics_detail {

bool SameBodyFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
        return false;
    }
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    return oa->getUserIndex() == NO_BODY || oa->getUserIndex() != ob->getUserIndex();
}

}  // namespace orbrace::physics_detail
