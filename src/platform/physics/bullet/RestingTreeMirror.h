#pragma once

// A balanced tree over the leaves of Bullet's tree of resting objects, in the same
// left-to-right order, kept in step with that tree one leaf at a time.

#include <deque>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace orbrace::physics_detail {

// Its nodes are Bullet's own node type, so that Bullet's walks run over it unchanged; a
// leaf carries the same proxy and bounds as Bullet's leaf of that proxy.
class RestingTreeMirror {
public:
    // The leaves of `tree` in its left-to-right order, balanced.
    void Rebuild(const btDbvt& tree);
    void Clear();

    bool Contains(const btDbvtProxy& proxy) const;
    void Remove(const btDbvtProxy& proxy);
    // Puts the proxy of `leaf` (a leaf of Bullet's tree) right after `before`, or first.
    void InsertAfter(const btDbvtProxy* before, const btDbvtNode& leaf);

    // The leaves under `root` in left-to-right order.
    static std::vector<const btDbvtNode*> LeavesInOrder(const btDbvtNode* root);
    // Same leaves, same order, same bounds as `tree`, and every node's bounds hold its
    // children's (for tests).
    bool Mirrors(const btDbvt& tree) const;

    btDbvtNode* Root() const { return root_; }
    int Leaves() const { return leaves_; }
    int Depth() const;
    // Leaves added one at a time in one place made a part of it deep, or it was told of a
    // place it does not hold: build it again from Bullet's tree.
    bool NeedsRebuild() const { return needsRebuild_; }

private:
    btDbvtNode* NewNode();
    void FreeNode(btDbvtNode* node);
    btDbvtNode*& SlotOf(const btDbvtProxy& proxy);
    btDbvtNode* NewLeaf(const btDbvtNode& leaf, btDbvtNode* parent);
    btDbvtNode* BuildBalanced(const std::vector<const btDbvtNode*>& leaves, size_t begin,
                              size_t end, btDbvtNode* parent);
    // Puts `node` in the place of `old`, which becomes the child of `node` on `side`.
    void Split(btDbvtNode* old, btDbvtNode* node, btDbvtNode* leaf, int side);
    // Hangs `node` where `old` hangs (or makes it the root).
    void PutInPlaceOf(const btDbvtNode* old, btDbvtNode* node);
    // Bounds from `node` (may be null) up.
    void RefitFrom(btDbvtNode* node);

    std::deque<btDbvtNode> pool_;  // never moves its nodes
    std::vector<btDbvtNode*> free_;
    // The mirror's leaf of each proxy, by the proxy's unique id.
    std::vector<btDbvtNode*> leafOf_;
    btDbvtNode* root_ = nullptr;
    int leaves_ = 0;
    bool needsRebuild_ = false;
};

}  // namespace orbrace::physics_detail
