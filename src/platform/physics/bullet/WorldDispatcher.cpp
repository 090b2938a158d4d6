// Contacts during the step and trigger overlaps after it, with the sphere and box cases
// tested directly.

#include "platform/physics/bullet/WorldDispatcher.h"

#include "platform/physics/Collider.h"
#include "platform/physics/bullet/PhysicsAccess.h"
#include "platform/physics/bullet/PhysicsWorldState.h"

namespace orbrace::physics_detail {

// Runs for each broadphase pair in one of two modes. While `collected` is null, pairs without a
// trigger go to Bullet's contact handling and the rest are dropped; while it is set, only trigger
// pairs are tested, and overlaps are appended to it.
void WorldDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                   const btDispatcherInfo& info) {
    auto& self = static_cast<WorldDispatcher&>(dispatcher);
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool involvesTrigger = !a->hasContactResponse() || !b->hasContactResponse();
    if (self.collected == nullptr) {
        if (!involvesTrigger) {
            defaultNearCallback(pair, dispatcher, info);
        }
        return;
    }
    // Bullet's default callback asks needsCollision itself, but the direct tests below bypass that
    // callback, so it is asked here.
    if (!involvesTrigger || !dispatcher.needsCollision(a, b)) {
        return;
    }
    if (const int simple = SimpleOverlap(*a, *b); simple >= 0) {
        if (simple == 1) {
            // Neither shape is a compound here, so there is no child index to pass.
            self.Add(PhysicsWorldState::ColliderOf(a, -1), PhysicsWorldState::ColliderOf(b, -1));
        }
        return;
    }
    defaultNearCallback(pair, dispatcher, info);
    if (pair.m_algorithm == nullptr) {
        return;
    }
    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int m = 0; m < manifolds.size(); ++m) {
        const btPersistentManifold* manifold = manifolds[m];
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Bullet also keeps points that are close but still apart: a distance of 0.01 is
            // ignored, -0.01 counts.
            if (point.getDistance() < 0.0f) {
                // Each index is paired with the manifold's own bodies, whose order may differ from
                // a and b. Several touching points append the same pair several times.
                self.Add(PhysicsWorldState::ColliderOf(manifold->getBody0(), point.m_index0),
                         PhysicsWorldState::ColliderOf(manifold->getBody1(), point.m_index1));
            }
        }
    }
}

int WorldDispatcher::SimpleOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    const int ta = a.getCollisionShape()->getShapeType();
    const int tb = b.getCollisionShape()->getShapeType();
    if (ta == SPHERE_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) {
        const float r = Radius(a) + Radius(b);
        const btVector3 d = a.getWorldTransform().getOrigin() - b.getWorldTransform().getOrigin();
        // Comparing squares avoids a root. Spheres that just touch do not overlap: radii 1 and 1
        // at distance 2 give 4 < 4.
        return d.length2() < r * r ? 1 : 0;
    }
    if (ta == SPHERE_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) {
        return SphereBox(a, b);
    }
    if (ta == BOX_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) {
        return SphereBox(b, a);
    }
    return -1;
}

float WorldDispatcher::Radius(const btCollisionObject& o) {
    return static_cast<const btSphereShape*>(o.getCollisionShape())->getRadius();
}

// Moves the sphere's centre into the box's space, clamps it to the box and measures the gap. With
// half extents of 1, a centre at (1.5, 0, 0) and radius 0.6, the nearest point is (1, 0, 0) and
// 0.25 < 0.36 means overlap. A centre inside the box has a gap of zero.
int WorldDispatcher::SphereBox(const btCollisionObject& sphere, const btCollisionObject& box) {
    const btVector3 half =
        static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
    const btVector3 local =
        box.getWorldTransform().invXform(sphere.getWorldTransform().getOrigin());
    btVector3 nearest = local;
    nearest.setMax(-half);
    nearest.setMin(half);
    const float r = Radius(sphere);
    return (local - nearest).length2() < r * r ? 1 : 0;
}

void WorldDispatcher::Add(Collider* a, Collider* b) {
    if (a == nullptr || b == nullptr) {
        return;
    }
    // Two triggers are ordered by serial, so serials 7 and 3 become (3, 7) whichever way round
    // Bullet reports them. NearCallback ensures that at least one side is a trigger.
    const bool aLeads = a->IsTrigger() &&
                        (!b->IsTrigger() || PhysicsAccess::Serial(*a) < PhysicsAccess::Serial(*b));
    Collider* trigger = aLeads ? a : b;
    Collider* other = aLeads ? b : a;
    collected->push_back(
        {PhysicsAccess::Serial(*trigger), PhysicsAccess::Serial(*other), trigger, other});
}

}  // namespace orbrace::physics_detail
