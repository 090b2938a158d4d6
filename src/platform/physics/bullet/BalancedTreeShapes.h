#pragma once

// The shapes Bullet's top-down balancing gave its broadphase trees, kept so that a later
// tree over the very same leaves is given that shape directly.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace orbrace::physics_detail {

// Every simulated race builds the same track, and balancing its tree of resting objects is
// the costliest part of a race's first step. The shape Bullet's optimizeTopDown builds is a
// function of the leaves' bounds in the order it collects them, nothing else; so for a tree
// whose leaves match a recorded one bit for bit, the recorded shape is rebuilt in one pass,
// leaving the tree exactly as optimizeTopDown would (same shape, child order, bounds,
// parents; Bullet's spare node spent). Safe to share between threads.
class BalancedTreeShapes {
public:
    // Balances `tree` as btDbvt::optimizeTopDown() does. Returns whether a recorded shape
    // was replayed (otherwise Bullet balanced it, and its shape is recorded).
    bool Balance(btDbvt& tree);

    // Trees given a recorded shape so far.
    int Replays() const { return replays_.load(); }

    // Shapes kept; a process sees a few scenes, so beyond this none are added.
    static constexpr size_t MOST_SHAPES = 16;
    // Where a store of parsed files keeps the shapes its engines share.
    static constexpr const char* STORE_KEY = "physics/balanced-broadphase-trees";

private:
    struct Shape {
        // The leaves' bounds, in the order Bullet collects them.
        std::vector<btDbvtVolume> leafBounds;
        // The balanced tree in pre-order: a leaf's index into `leafBounds`, or INNER.
        std::vector<int> preorder;
        // The inner nodes' bounds, in pre-order.
        std::vector<btDbvtVolume> innerBounds;
    };
    static constexpr int INNER = -1;

    std::shared_ptr<const Shape> Find(uint64_t fingerprint,
                                      const std::vector<btDbvtNode*>& leaves) const;
    void Record(uint64_t fingerprint, const btDbvt& tree, const std::vector<btDbvtNode*>& leaves);
    static void Replay(const Shape& shape, btDbvt& tree, const std::vector<btDbvtNode*>& leaves,
                       std::vector<btDbvtNode*>& inner);

    std::atomic<int> replays_{0};
    mutable std::mutex mutex_;
    std::unordered_multimap<uint64_t, std::shared_ptr<const Shape>> shapes_;
};

}  // namespace orbrace::physics_detail
