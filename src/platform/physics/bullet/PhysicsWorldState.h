#pragma once

// What the physics world keeps on Bullet's side: the Bullet world with its dispatcher, the
// registered components in the order Bullet sees them, and how their Bullet objects are built.

#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet/BalancedMirrorBroadphase.h"
#include "platform/physics/bullet/SameBodyFilter.h"
#include "platform/physics/bullet/TriggerPair.h"
#include "platform/physics/bullet/WorldDispatcher.h"
#include "platform/physics/bullet/WorldPose.h"

namespace orbrace {

class Collider;
class Rigidbody;
class Transform;

namespace physics_detail {

// Only PhysicsWorld.cpp and the dispatcher use it.
struct PhysicsWorldState {
    // Bullet's default pools hold 4096 contact manifolds and as many collision algorithms:
    // megabytes made and touched for every fresh world, one per simulated race, where a race
    // needs a few dozen. Bullet takes more from the heap when a pool runs out.
    static btDefaultCollisionConstructionInfo PoolSizes();
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    WorldDispatcher dispatcher{&configuration};
    BalancedMirrorBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    SameBodyFilter filter;

    // Registered (enabled) components, in registration order: the order Bullet sees them.
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    bool structureDirty = true;
    // A collider came, was torn down or changed its shape since the last build pass: only
    // then are all colliders looked at.
    bool wantsBuild = true;
    // The scenes' structure versions last looked at: a reparented collider changes no
    // enabled state, only these.
    int seenSceneId = -1;
    uint64_t seenActiveVersion = 0;
    uint64_t seenPersistentVersion = 0;
    uint64_t nextSerial = 1;
    int nextBodyId = 1;
    std::vector<TriggerPair> pairs;  // overlapping now, sorted
    // Of `colliders`, in their order: those with a Bullet object of their own, standing
    // (static) or riding on a body (triggers). Sorted out again after any collider was built
    // or torn down, so that each step's syncing walks only the colliders it concerns.
    // A standing collider with what tells whether it moved: its Transform's world stamp
    // against the one it was last synced at (so that the many that never move cost a
    // comparison of two numbers each step).
    struct Standing {
        Collider* collider;
        const Transform* transform;
        const uint64_t* syncedStamp;
    };
    std::vector<Standing> standing;
    std::vector<Collider*> riding;
    bool sortedOut = false;

    PhysicsWorldState();

    void NoteSceneStructure();

    // --- colliders -----------------------------------------------------------------
    static Rigidbody* FindBody(const Collider& collider);
    void DetachBody(Rigidbody& body);
    void TearDown(Collider& collider);
    void Build(Collider& collider);
    // Moves a standalone collider to its Transform; rebuilds it when its scale changed.
    void SyncStandalone(Collider& collider);
    void SortOutStandalone();

    // --- bodies --------------------------------------------------------------------
    void BuildBody(Rigidbody& body);
    // Takes the body's Transform when it was set from outside (a teleport or, for a
    // kinematic body, its movement).
    void SyncBodyPose(Rigidbody& body);

    // --- identification ------------------------------------------------------------
    // The collider behind a Bullet object; `childIndex` picks a body's compound child.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    void DropPairsOf(const Collider& collider);
};

}  // namespace physics_detail

}  // namespace orbrace
