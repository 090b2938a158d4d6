/*
 * Keeps a second binary tree over the leaves of a Bullet tree, in the same left-to-right order,
 * with bounds refitted as leaves come and go. Rebuild flattens the source tree into an ordered
 * leaf list and splits it recursively; Remove and InsertAfter then splice single leaves in and out
 * and widen or shrink the bounds above them. Nodes live in pool_ and are recycled through free_,
 * while leafOf_ finds a proxy's leaf without a search. An insert that cannot be placed, or that
 * lands too deep, sets needsRebuild_, which stays set until Rebuild or Clear.
 */
#include "platform/physics/bullet/RestingTreeMirror.h"

#include <bit>

namespace orbrace::physics_detail {

namespace {

// Bullet's tree of resting objects can be hundreds of levels deep: no recursion.
void CollectLeavesInOrder(const btDbvtNode* root, std::vector<const btDbvtNode*>& leaves) {
    std::vector<const btDbvtNode*> pending;
    if (root != nullptr) {
        pending.push_back(root);
    }
    while (!pending.empty()) {
        const btDbvtNode* node = pending.back();
        pending.pop_back();
        if (node->isleaf()) {
            leaves.push_back(node);
            continue;
        }
        // The right child goes on the stack first so that the left one is popped first, which
        // gives left-to-right order.
        pending.push_back(node->childs[1]);
        pending.push_back(node->childs[0]);
    }
}

bool BoundsHoldChildren(const btDbvtNode* node) {
    if (node == nullptr || node->isleaf()) {
        return true;
    }
    return node->volume.Contain(node->childs[0]->volume) &&
           node->volume.Contain(node->childs[1]->volume) && BoundsHoldChildren(node->childs[0]) &&
           BoundsHoldChildren(node->childs[1]);
}

// Surface area of the bounds: how likely a query box is to meet them.
float AreaOf(const btDbvtVolume& volume) {
    const btVector3 e = volume.Lengths();
    return e.x() * e.y() + e.y() * e.z() + e.z() * e.x();
}

// Where to split the leaves [begin, end) between two children: in the middle third (so that
// the tree stays within about 1.7 times a balanced one's depth), where the two halves'
// bounds, weighted by their leaf counts, are smallest. A walk then descends into fewer
// children whose bounds only touch the query, as on a track whose neighbouring pieces in the
// order lie far apart.
size_t BestSplit(const std::vector<const btDbvtNode*>& leaves, size_t begin, size_t end) {
    const size_t count = end - begin;
    // Two or three leaves split after the first one. From four up, count / 3 is at least 1, so
    // neither side can come out empty.
    if (count <= 3) {
        return begin + count / 2;
    }
    const size_t first = begin + count / 3;
    const size_t last = end - count / 3;
    // Costs of the right halves, gathered in one backward pass so that each split is priced
    // without merging its leaves again. With leaves 0 to 8, first is 3 and last is 6, and
    // rightArea[0] is the cost of leaves 3 to 8.
    std::vector<float> rightArea(end - first + 1, 0.0f);
    btDbvtVolume right = leaves[end - 1]->volume;
    // The unsigned index cannot wrap below zero, as first is at least 1 here.
    for (size_t i = end - 1; i >= first; --i) {
        Merge(right, leaves[i]->volume, right);
        rightArea[i - first] = AreaOf(right) * static_cast<float>(end - i);
    }
    btDbvtVolume left = leaves[begin]->volume;
    for (size_t i = begin + 1; i < first; ++i) {
        Merge(left, leaves[i]->volume, left);
    }
    size_t best = first;
    float bestCost = 0.0f;
    // At the top of each round `left` bounds exactly [begin, split); the merge at the end adds the
    // next leaf. Equal costs keep the earlier split.
    for (size_t split = first; split <= last; ++split) {
        const float cost =
            AreaOf(left) * static_cast<float>(split - begin) + rightArea[split - first];
        if (split == first || cost < bestCost) {
            best = split;
            bestCost = cost;
        }
        Merge(left, leaves[split]->volume, left);
    }
    return best;
}

// The node must have a parent; the root has no index.
int ChildIndex(const btDbvtNode* node) {
    return node->parent->childs[1] == node ? 1 : 0;
}

// Twice the levels a balanced tree of that many leaves has: room for Bullet's moving of
// leaves before building it again.
int DepthAllowed(int leaves) {
    // For 8 leaves the bit width is 4, so 10 levels are allowed where a balanced tree has 4.
    return 2 * (std::bit_width(static_cast<unsigned>(leaves)) + 1);
}

}  // namespace

std::vector<const btDbvtNode*> RestingTreeMirror::LeavesInOrder(const btDbvtNode* root) {
    std::vector<const btDbvtNode*> leaves;
    CollectLeavesInOrder(root, leaves);
    return leaves;
}

bool RestingTreeMirror::Mirrors(const btDbvt& tree) const {
    const std::vector<const btDbvtNode*> theirs = LeavesInOrder(tree.m_root);
    const std::vector<const btDbvtNode*> ours = LeavesInOrder(root_);
    if (theirs.size() != ours.size() || static_cast<int>(ours.size()) != leaves_) {
        return false;
    }
    for (size_t i = 0; i < ours.size(); ++i) {
        if (ours[i]->data != theirs[i]->data || NotEqual(ours[i]->volume, theirs[i]->volume)) {
            return false;
        }
    }
    return BoundsHoldChildren(root_);
}

void RestingTreeMirror::Rebuild(const btDbvt& tree) {
    Clear();
    const std::vector<const btDbvtNode*> leaves = LeavesInOrder(tree.m_root);
    // BuildBalanced needs at least one leaf: an empty range would never reach its stopping case.
    if (!leaves.empty()) {
        root_ = BuildBalanced(leaves, 0, leaves.size(), nullptr);
    }
    leaves_ = static_cast<int>(leaves.size());
}

void RestingTreeMirror::Clear() {
    // This destroys every node, so the free list, the leaf table and the root, which all point
    // into the pool, must be emptied with it.
    pool_.clear();
    free_.clear();
    leafOf_.clear();
    root_ = nullptr;
    leaves_ = 0;
    needsRebuild_ = false;
}

bool RestingTreeMirror::Contains(const btDbvtProxy& proxy) const {
    const auto id = static_cast<size_t>(proxy.m_uniqueId);
    return id < leafOf_.size() && leafOf_[id] != nullptr;
}

// Grows the table to reach the proxy's id. The reference holds only until another call grows it
// again, so use it before asking for a different slot.
btDbvtNode*& RestingTreeMirror::SlotOf(const btDbvtProxy& proxy) {
    const auto id = static_cast<size_t>(proxy.m_uniqueId);
    if (id >= leafOf_.size()) {
        leafOf_.resize(id + 1, nullptr);
    }
    return leafOf_[id];
}

// A recycled node still has its old links and bounds; the caller must fill it in.
btDbvtNode* RestingTreeMirror::NewNode() {
    if (!free_.empty()) {
        btDbvtNode* node = free_.back();
        free_.pop_back();
        return node;
    }
    return &pool_.emplace_back();
}

void RestingTreeMirror::FreeNode(btDbvtNode* node) {
    free_.push_back(node);
}

btDbvtNode* RestingTreeMirror::NewLeaf(const btDbvtNode& leaf, btDbvtNode* parent) {
    btDbvtNode* node = NewNode();
    node->parent = parent;
    node->volume = leaf.volume;
    node->data = leaf.data;
    // Bullet tells a leaf by its empty second child, and `data` shares its storage with the first,
    // so a recycled inner node needs this reset to count as a leaf.
    node->childs[1] = nullptr;
    SlotOf(*static_cast<const btDbvtProxy*>(leaf.data)) = node;
    return node;
}

btDbvtNode* RestingTreeMirror::BuildBalanced(const std::vector<const btDbvtNode*>& leaves,
                                             size_t begin, size_t end, btDbvtNode* parent) {
    if (end - begin == 1) {
        return NewLeaf(*leaves[begin], parent);
    }
    btDbvtNode* node = NewNode();
    node->parent = parent;
    const size_t middle = BestSplit(leaves, begin, end);
    node->childs[0] = BuildBalanced(leaves, begin, middle, node);
    node->childs[1] = BuildBalanced(leaves, middle, end, node);
    // The children are complete by now, so their bounds can be joined from the bottom up.
    Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
}

void RestingTreeMirror::Remove(const btDbvtProxy& proxy) {
    btDbvtNode*& slot = SlotOf(proxy);
    btDbvtNode* leaf = slot;
    if (leaf == nullptr) {
        return;
    }
    slot = nullptr;
    --leaves_;
    // An inner node must keep two children, so the leaf's sibling moves up into the parent's
    // place. If P holds A and B under G, removing A hangs B under G and frees both P and A. With P
    // as the root, B becomes the root and there is nothing to refit.
    btDbvtNode* parent = leaf->parent;
    if (parent == nullptr) {
        root_ = nullptr;
    } else {
        btDbvtNode* grand = parent->parent;
        PutInPlaceOf(parent, parent->childs[1 - ChildIndex(leaf)]);
        RefitFrom(grand);
        FreeNode(parent);
    }
    FreeNode(leaf);
}

void RestingTreeMirror::InsertAfter(const btDbvtProxy* before, const btDbvtNode& bulletLeaf) {
    if (root_ == nullptr) {
        // An empty mirror cannot hold `before`, so the two trees have drifted apart. The leaf is
        // still taken, but a rebuild is asked for.
        needsRebuild_ = needsRebuild_ || before != nullptr;
        root_ = NewLeaf(bulletLeaf, nullptr);
        leaves_ = 1;
        return;
    }
    btDbvtNode* old = nullptr;
    int side = 1;
    if (before != nullptr) {
        old = SlotOf(*before);
        // With no known neighbour the place in the order is unknown: nothing is inserted and the
        // rebuild has to bring the leaf in.
        if (old == nullptr) {
            needsRebuild_ = true;
            return;
        }
    } else {
        // No predecessor means first in order, so the new leaf goes to the left of the leftmost
        // leaf.
        old = root_;
        while (old->isinternal()) {
            old = old->childs[0];
        }
        side = 0;
    }
    // A new inner node takes the old leaf's place and holds both leaves, which makes them direct
    // neighbours. The proxy must not be in the mirror already, since NewLeaf overwrites its slot.
    btDbvtNode* node = NewNode();
    btDbvtNode* leaf = NewLeaf(bulletLeaf, node);
    Split(old, node, leaf, side);
    ++leaves_;
    // Counts levels with the root as 1. Checking this one path is enough, because the only other
    // leaf pushed down, `old`, now sits at the same level.
    int depth = 1;
    for (const btDbvtNode* n = leaf; n->parent != nullptr; n = n->parent) {
        ++depth;
    }
    needsRebuild_ = needsRebuild_ || depth > DepthAllowed(leaves_);
}

void RestingTreeMirror::Split(btDbvtNode* old, btDbvtNode* node, btDbvtNode* leaf, int side) {
    btDbvtNode* parent = old->parent;
    // Must come before old->parent changes, because the old parent link tells which child slot to
    // fill.
    PutInPlaceOf(old, node);
    old->parent = node;
    node->childs[side] = leaf;
    node->childs[1 - side] = old;
    Merge(old->volume, leaf->volume, node->volume);
    RefitFrom(parent);
}

// Leaves old's own parent link as it was; the caller relinks or frees it.
void RestingTreeMirror::PutInPlaceOf(const btDbvtNode* old, btDbvtNode* node) {
    btDbvtNode* parent = old->parent;
    node->parent = parent;
    if (parent == nullptr) {
        root_ = node;
    } else {
        parent->childs[ChildIndex(old)] = node;
    }
}

void RestingTreeMirror::RefitFrom(btDbvtNode* node) {
    // Bounds only ever need to hold their leaves; stop where nothing changes.
    for (; node != nullptr; node = node->parent) {
        const btDbvtVolume before = node->volume;
        Merge(node->childs[0]->volume, node->childs[1]->volume, node->volume);
        // The bounds above depend on this node only through its volume, so if that stayed the same
        // they are still right.
        if (!NotEqual(before, node->volume)) {
            return;
        }
    }
}

int RestingTreeMirror::Depth() const {
    return root_ != nullptr ? btDbvt::maxdepth(root_) : 0;
}

}  // namespace orbrace::physics_detail
