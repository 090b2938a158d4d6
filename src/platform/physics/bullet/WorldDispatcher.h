#pragma once

// The world's collision dispatcher: contacts during the step, cheap overlap tests for the
// trigger pairs gathered after it.

#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet/TriggerPair.h"

namespace orbrace {

class Collider;

namespace physics_detail {

// Trigger volumes only need to know whether they overlap, which for spheres and boxes is
// far cheaper than Bullet's contact generation (deep overlaps go through EPA). Pairs with a
// trigger are skipped during the step (they push nothing) and tested only when the world
// gathers overlaps after it.
class WorldDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    // Set while overlaps are gathered; nullptr during the step.
    std::vector<TriggerPair>* collected = nullptr;

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);

private:
    // 1 overlapping, 0 apart, -1 when the shapes need the general test.
    static int SimpleOverlap(const btCollisionObject& a, const btCollisionObject& b);
    static float Radius(const btCollisionObject& o);
    static int SphereBox(const btCollisionObject& sphere, const btCollisionObject& box);

    void Add(Collider* a, Collider* b);
};

}  // namespace physics_detail

}  // namespace orbrace
