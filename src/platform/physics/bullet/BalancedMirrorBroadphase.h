#pragma once

// Bullet's broadphase, with the bounds updates of moving objects walking a balanced copy of
// its tree of resting objects.

#include <vector>

#include <btBulletDynamicsCommon.h>

namespace orbrace::physics_detail {

// Bullet moves a static object into its tree of resting objects one insertion at a time,
// which leaves a track of statics as a deep, lopsided tree that every moving body's bounds
// update walks. That walk reports the overlapping leaves in reverse left-to-right order
// whatever the tree's shape, and that order is the order in which Bullet learns of new
// pairs (and so the order of contacts, and of race results). So the walk goes through a
// balanced tree over the same leaf sequence instead: the same pairs in the same order, in
// log-depth walks. Bullet's own tree stays as it is, so its later changes, ray and box
// queries are exactly as before.
class BalancedMirrorBroadphase final : public btDbvtBroadphase {
public:
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;
    // Hides Bullet's (not virtual): it reshapes the tree of resting objects.
    void optimize();

    // Levels of the tree a moving object's bounds update walks now.
    int WalkedRestingDepth() const;
    // Whether that walk goes through the balanced copy (for tests).
    bool MirrorInUse() const;
    // Off, every walk goes through Bullet's own tree (for tests and benchmarks).
    void SetMirrorEnabled(bool on) { enabled_ = on; }

private:
    btDbvt& Resting() { return m_sets[FIXED_SET]; }
    const btDbvt& Resting() const { return m_sets[FIXED_SET]; }
    // The resting tree takes no more changes from Bullet for now: Bullet reshapes it a
    // little every collision pass for a while after objects came to rest in it.
    bool RestingTreeSettled() const;
    bool MirrorMatchesRestingTree() const;
    bool EnsureMirror();
    void RebuildMirror();
    btDbvtNode* BuildBalanced(const std::vector<const btDbvtNode*>& leaves, size_t begin,
                              size_t end, btDbvtNode* parent);

    // The mirror's nodes; reserved to their final count before a build, so never moved.
    std::vector<btDbvtNode> nodes_;
    btDbvtNode* mirrorRoot_ = nullptr;
    // What the resting tree looked like when the mirror was built.
    const btDbvtNode* builtFromRoot_ = nullptr;
    int builtFromLeaves_ = 0;
    unsigned builtFromPath_ = 0;
    bool stale_ = true;
    bool enabled_ = true;
};

}  // namespace orbrace::physics_detail
