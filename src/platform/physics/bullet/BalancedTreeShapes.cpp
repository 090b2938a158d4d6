/*
 * Balances a Bullet tree, replaying the shape of an earlier balancing when the leaves have the
 * same bounds in the same order. Balance takes the tree apart into leaves and inner nodes, looks
 * the leaves up by fingerprint, and then either Replay relinks the existing nodes or Bullet
 * balances the tree and Record keeps the result. The table of shapes is the state that callers
 * share: the mutex guards it, while the work on the tree itself runs outside the lock.
 */
#include "platform/physics/bullet/BalancedTreeShapes.h"

#include <array>
#include <cstring>
#include <utility>

namespace orbrace::physics_detail {

namespace {

// Bullet's trees of resting objects can be hundreds of levels deep: no recursion. Leaves
// come in the order Bullet's balancing collects them.
void TakeApart(btDbvtNode* root, std::vector<btDbvtNode*>& leaves,
               std::vector<btDbvtNode*>& inner) {
    std::vector<btDbvtNode*> pending;
    if (root != nullptr) {
        pending.push_back(root);
    }
    while (!pending.empty()) {
        btDbvtNode* node = pending.back();
        pending.pop_back();
        if (node->isleaf()) {
            leaves.push_back(node);
            continue;
        }
        inner.push_back(node);
        // The right child goes on the stack first, so the left one is popped first and the leaves
        // come out left to right.
        pending.push_back(node->childs[1]);
        pending.push_back(node->childs[0]);
    }
}

using BoundsWords = std::array<uint64_t, sizeof(btDbvtVolume) / sizeof(uint64_t)>;

BoundsWords WordsOf(const btDbvtVolume& bounds) {
    BoundsWords words;
    std::memcpy(words.data(), &bounds, sizeof(bounds));
    return words;
}

// Comparing bits is stricter than comparing floats: 0.0 and -0.0 count as different, which at
// worst costs a fresh balancing.
bool SameBits(const btDbvtVolume& a, const btDbvtVolume& b) {
    return std::memcmp(&a, &b, sizeof(btDbvtVolume)) == 0;
}

uint64_t FingerprintOf(const std::vector<btDbvtNode*>& leaves) {
    uint64_t hash = 1469598103934665603ULL ^ leaves.size();
    for (const btDbvtNode* leaf : leaves) {
        for (const uint64_t word : WordsOf(leaf->volume)) {
            hash = (hash ^ word) * 1099511628211ULL;
            hash ^= hash >> 29;
        }
    }
    return hash;
}

}  // namespace

bool BalancedTreeShapes::Balance(btDbvt& tree) {
    std::vector<btDbvtNode*> leaves;
    std::vector<btDbvtNode*> inner;
    TakeApart(tree.m_root, leaves, inner);
    // With fewer than two leaves there is no inner node to arrange, so nothing is looked up or
    // recorded.
    if (leaves.size() < 2) {
        tree.optimizeTopDown();
        return false;
    }
    const uint64_t fingerprint = FingerprintOf(leaves);
    if (const std::shared_ptr<const Shape> shape = Find(fingerprint, leaves)) {
        Replay(*shape, tree, leaves, inner);
        ++replays_;
        return true;
    }
    // This frees the nodes in `inner`, which must not be used afterwards. The leaf nodes are kept
    // at their addresses, so Record can still find each one's place in the old order.
    tree.optimizeTopDown();
    Record(fingerprint, tree, leaves);
    return false;
}

std::shared_ptr<const BalancedTreeShapes::Shape> BalancedTreeShapes::Find(
    uint64_t fingerprint, const std::vector<btDbvtNode*>& leaves) const {
    const std::lock_guard lock(mutex_);
    // Different leaves can share a fingerprint, so a candidate counts only once all its bounds
    // match. The shared pointer returned keeps the shape alive after the lock is released.
    const auto [begin, end] = shapes_.equal_range(fingerprint);
    for (auto it = begin; it != end; ++it) {
        const Shape& shape = *it->second;
        if (shape.leafBounds.size() != leaves.size()) {
            continue;
        }
        bool same = true;
        for (size_t i = 0; i < leaves.size() && same; ++i) {
            same = SameBits(shape.leafBounds[i], leaves[i]->volume);
        }
        if (same) {
            return it->second;
        }
    }
    return nullptr;
}

void BalancedTreeShapes::Record(uint64_t fingerprint, const btDbvt& tree,
                                const std::vector<btDbvtNode*>& leaves) {
    auto shape = std::make_shared<Shape>();
    std::unordered_map<const btDbvtNode*, int> indexOf;
    indexOf.reserve(leaves.size());
    shape->leafBounds.reserve(leaves.size());
    for (const btDbvtNode* leaf : leaves) {
        indexOf.emplace(leaf, static_cast<int>(shape->leafBounds.size()));
        shape->leafBounds.push_back(leaf->volume);
    }
    // A root with leaf 1 on its left and, on its right, an inner node over leaves 0 and 2 is
    // recorded as INNER, 1, INNER, 0, 2.
    std::vector<const btDbvtNode*> pending{tree.m_root};
    while (!pending.empty()) {
        const btDbvtNode* node = pending.back();
        pending.pop_back();
        if (node->isleaf()) {
            shape->preorder.push_back(indexOf.at(node));
            continue;
        }
        shape->preorder.push_back(INNER);
        shape->innerBounds.push_back(node->volume);
        pending.push_back(node->childs[1]);
        pending.push_back(node->childs[0]);
    }
    const std::lock_guard lock(mutex_);
    // Two threads may balance the same leaves at once and both record them; the duplicate takes up
    // a slot, but Find returns either one with the same result.
    if (shapes_.size() < MOST_SHAPES) {
        shapes_.emplace(fingerprint, std::move(shape));
    }
}

void BalancedTreeShapes::Replay(const Shape& shape, btDbvt& tree,
                                const std::vector<btDbvtNode*>& leaves,
                                std::vector<btDbvtNode*>& inner) {
    // Bullet deletes the old inner nodes one by one, each delete freeing the spare node
    // before it, and its first new node takes the last one: no spare node is left. The
    // new tree has as many inner nodes as the old, so they are reused as they are.
    btAlignedFree(tree.m_free);
    tree.m_free = nullptr;
    btDbvtNode* root = nullptr;
    // Inner nodes still missing a child, with the side the next one goes to.
    std::vector<std::pair<btDbvtNode*, int>> open;
    size_t nextBounds = 0;
    for (const int entry : shape.preorder) {
        btDbvtNode* node = nullptr;
        if (entry == INNER) {
            // Any old inner node will do, since its bounds, children and parent are all
            // overwritten. A tree of n leaves has n - 1 inner nodes, so they run out just as the
            // shape ends.
            node = inner.back();
            inner.pop_back();
            node->volume = shape.innerBounds[nextBounds++];
            node->childs[0] = nullptr;
            node->childs[1] = nullptr;
        } else {
            node = leaves[static_cast<size_t>(entry)];
        }
        if (open.empty()) {
            root = node;
            node->parent = nullptr;
        } else {
            // For INNER, 1, INNER, 0, 2 the root takes leaf 1 on side 0 and the second inner node
            // on side 1, and is popped. That node is then opened and takes leaves 0 and 2.
            auto& [parent, side] = open.back();
            parent->childs[side] = node;
            node->parent = parent;
            if (++side == 2) {
                open.pop_back();
            }
        }
        if (entry == INNER) {
            open.emplace_back(node, 0);
        }
    }
    tree.m_root = root;
}

}  // namespace orbrace::physics_detail
