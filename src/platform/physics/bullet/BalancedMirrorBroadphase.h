#pragma once

// Bullet's broadphase, with the bounds updates of moving objects walking a balanced copy of
// its tree of resting objects.

#include <memory>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet/BalancedTreeShapes.h"
#include "platform/physics/bullet/RestingTreeMirror.h"

namespace orbrace::physics_detail {

// Bullet moves a static object into its tree of resting objects one insertion at a time,
// which leaves a track of statics as a deep, lopsided tree that every moving body's bounds
// update walks. That walk reports the overlapping leaves in reverse left-to-right order
// whatever the tree's shape, and that order is the order in which Bullet learns of new
// pairs (and so the order of contacts, and of race results). So the walk goes through a
// balanced tree over the same leaf sequence instead: the same pairs in the same order, in
// log-depth walks. Bullet's own tree stays as it is, so its later changes, ray and box
// queries are exactly as before; each of its changes is repeated on the copy as it happens.
// The copy is made only while Bullet's tree is lopsided.
class BalancedMirrorBroadphase final : public btDbvtBroadphase {
public:
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;
    // Hides Bullet's (not virtual): it reshapes the tree of resting objects.
    void optimize();
    // From now on, balancing takes the shapes recorded in `shapes` where the trees match,
    // and records its own there.
    void ShareBalancedShapes(std::shared_ptr<BalancedTreeShapes> shapes);

    // Levels of the tree a moving object's bounds update walks.
    int WalkedRestingDepth() const;
    // The tree walked has the leaves of Bullet's tree of resting objects in its order.
    bool WalkedTreeKeepsRestingOrder() const;
    // Off, every walk goes through Bullet's own tree (for tests and benchmarks).
    void SetMirrorEnabled(bool on);

private:
    btDbvt& Resting() { return m_sets[FIXED_SET]; }
    const btDbvt& Resting() const { return m_sets[FIXED_SET]; }
    bool MirrorUsable();
    void Disengage();
    void Forget(const btBroadphaseProxy* proxy);
    // Bullet's own pass over the resting tree (a few leaves taken out and put back where
    // they fit best, for a while after objects came to rest), one leaf at a time.
    int ReshapeRestingTree();
    void ReshapeOnce();
    // Objects Bullet just moved into the resting tree.
    void TakeNewlyResting(int count);
    // Whether one of the objects Bullet just moved into its resting tree sits so deep that
    // the tree should be looked at (a few at a time cost a walk up from each).
    bool NewlyRestingSitDeep(int count) const;
    const btDbvtProxy* PlacedPredecessor(const btDbvtNode* leaf) const;

    RestingTreeMirror mirror_;
    std::shared_ptr<BalancedTreeShapes> shapes_;
    // The copy is walked and kept in step with Bullet's tree.
    bool engaged_ = false;
    // Bullet's tree may have grown lopsided since it was last looked at.
    bool checkDue_ = true;
    bool enabled_ = true;
};

}  // namespace orbrace::physics_detail
