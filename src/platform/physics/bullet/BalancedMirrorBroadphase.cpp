#include "platform/physics/bullet/BalancedMirrorBroadphase.h"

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
        pending.push_back(node->childs[1]);
        pending.push_back(node->childs[0]);
    }
}

int DepthOf(const btDbvtNode* root) {
    return root != nullptr ? btDbvt::maxdepth(root) : 0;
}

}  // namespace

void BalancedMirrorBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin,
                                       const btVector3& aabbMax, btDispatcher* dispatcher) {
    const auto* proxy = static_cast<const btDbvtProxy*>(absProxy);
    if (proxy->stage == STAGECOUNT) {
        // A resting object woke up: Bullet takes it out of the resting tree.
        stale_ = true;
        btDbvtBroadphase::setAabb(absProxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    if (!EnsureMirror()) {
        btDbvtBroadphase::setAabb(absProxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // For a moving object Bullet reads the resting tree only through the walk that
    // reports its new pairs.
    btDbvtNode* const realRoot = Resting().m_root;
    Resting().m_root = mirrorRoot_;
    btDbvtBroadphase::setAabb(absProxy, aabbMin, aabbMax, dispatcher);
    Resting().m_root = realRoot;
}

void BalancedMirrorBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    stale_ = stale_ || static_cast<const btDbvtProxy*>(proxy)->stage == STAGECOUNT;
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void BalancedMirrorBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    stale_ = stale_ || !RestingTreeSettled();
}

void BalancedMirrorBroadphase::resetPool(btDispatcher* dispatcher) {
    stale_ = true;
    btDbvtBroadphase::resetPool(dispatcher);
}

void BalancedMirrorBroadphase::optimize() {
    stale_ = true;
    btDbvtBroadphase::optimize();
}

int BalancedMirrorBroadphase::WalkedRestingDepth() const {
    return MirrorInUse() ? DepthOf(mirrorRoot_) : DepthOf(Resting().m_root);
}

bool BalancedMirrorBroadphase::MirrorInUse() const {
    return enabled_ && !stale_ && RestingTreeSettled() && MirrorMatchesRestingTree();
}

bool BalancedMirrorBroadphase::RestingTreeSettled() const {
    return m_fixedleft == 0;
}

bool BalancedMirrorBroadphase::MirrorMatchesRestingTree() const {
    // Guards against changes made to the tree directly, past this class.
    const btDbvt& resting = Resting();
    return resting.m_root == builtFromRoot_ && resting.m_leaves == builtFromLeaves_ &&
           resting.m_opath == builtFromPath_;
}

bool BalancedMirrorBroadphase::EnsureMirror() {
    if (!enabled_ || Resting().m_root == nullptr || !RestingTreeSettled()) {
        return false;
    }
    if (stale_ || !MirrorMatchesRestingTree()) {
        RebuildMirror();
    }
    return true;
}

void BalancedMirrorBroadphase::RebuildMirror() {
    std::vector<const btDbvtNode*> leaves;
    leaves.reserve(static_cast<size_t>(Resting().m_leaves));
    CollectLeavesInOrder(Resting().m_root, leaves);
    nodes_.clear();
    nodes_.reserve(2 * leaves.size());
    mirrorRoot_ = BuildBalanced(leaves, 0, leaves.size(), nullptr);
    builtFromRoot_ = Resting().m_root;
    builtFromLeaves_ = Resting().m_leaves;
    builtFromPath_ = Resting().m_opath;
    stale_ = false;
}

btDbvtNode* BalancedMirrorBroadphase::BuildBalanced(const std::vector<const btDbvtNode*>& leaves,
                                                    size_t begin, size_t end,
                                                    btDbvtNode* parent) {
    btDbvtNode& node = nodes_.emplace_back();
    node.parent = parent;
    if (end - begin == 1) {
        // A leaf carries the same proxy and bounds as Bullet's.
        node.volume = leaves[begin]->volume;
        node.data = leaves[begin]->data;
        node.childs[1] = nullptr;
        return &node;
    }
    const size_t middle = begin + (end - begin) / 2;
    node.childs[0] = BuildBalanced(leaves, begin, middle, &node);
    node.childs[1] = BuildBalanced(leaves, middle, end, &node);
    Merge(node.childs[0]->volume, node.childs[1]->volume, node.volume);
    return &node;
}

}  // namespace orbrace::physics_detail
