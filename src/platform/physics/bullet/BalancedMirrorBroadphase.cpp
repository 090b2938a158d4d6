#include "platform/physics/bullet/BalancedMirrorBroadphase.h"

#include <algorithm>

namespace orbrace::physics_detail {

namespace {

const btDbvtProxy* ProxyOf(const btDbvtNode* leaf) {
    return static_cast<const btDbvtProxy*>(leaf->data);
}

// More objects than this coming to rest at once (a track being built) are taken by
// building the copy again.
constexpr int MOST_PLACED_ONE_BY_ONE = 16;

}  // namespace

void BalancedMirrorBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin,
                                       const btVector3& aabbMax, btDispatcher* dispatcher) {
    if (static_cast<const btDbvtProxy*>(absProxy)->stage == STAGECOUNT) {
        // A resting object moved: Bullet takes it out of the resting tree.
        Forget(absProxy);
        btDbvtBroadphase::setAabb(absProxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    if (!MirrorUsable()) {
        btDbvtBroadphase::setAabb(absProxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // For a moving object Bullet reads the resting tree only through the walk that
    // reports its new pairs.
    btDbvtNode* const realRoot = Resting().m_root;
    Resting().m_root = mirror_.Root();
    btDbvtBroadphase::setAabb(absProxy, aabbMin, aabbMax, dispatcher);
    Resting().m_root = realRoot;
}

void BalancedMirrorBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (static_cast<const btDbvtProxy*>(proxy)->stage == STAGECOUNT) {
        Forget(proxy);
    }
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void BalancedMirrorBroadphase::Forget(const btBroadphaseProxy* proxy) {
    if (!stale_) {
        mirror_.Remove(*static_cast<const btDbvtProxy*>(proxy));
    }
}

void BalancedMirrorBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    if (!enabled_ || stale_) {
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
        return;
    }
    // Bullet's pass does exactly this first: done here, each moved leaf is known.
    const int fixedLeft = ReshapeRestingTree();
    const int restingBefore = Resting().m_leaves;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    if (m_fixedleft == 0) {
        m_fixedleft = fixedLeft;
    }
    TakeNewlyResting(Resting().m_leaves - restingBefore);
    stale_ = stale_ || mirror_.NeedsRebuild() || mirror_.Leaves() != Resting().m_leaves;
}

int BalancedMirrorBroadphase::ReshapeRestingTree() {
    if (m_fixedleft == 0) {
        return 0;
    }
    const int count = 1 + (Resting().m_leaves * m_fupdates) / 100;
    if (Resting().m_root != nullptr) {
        for (int i = 0; i < count; ++i) {
            ReshapeOnce();
        }
    }
    const int left = std::max(0, m_fixedleft - count);
    // Bullet's own pass skips its reshaping now, and sets this again only when objects
    // come to rest in it.
    m_fixedleft = 0;
    return left;
}

void BalancedMirrorBroadphase::ReshapeOnce() {
    // Bullet walks down by the bits of its path counter, swapping nodes with their parents
    // on the way (which keeps the leaf order), and puts the leaf it reaches back in.
    const btDbvt& tree = Resting();
    const btDbvtNode* leaf = tree.m_root;
    unsigned bit = 0;
    while (leaf->isinternal()) {
        leaf = leaf->childs[(tree.m_opath >> bit) & 1];
        bit = (bit + 1) & (sizeof(unsigned) * 8 - 1);
    }
    Resting().optimizeIncremental(1);
    if (leaf->parent == nullptr) {
        return;
    }
    // Put back, it is the right child of a new node whose left child was its neighbour.
    mirror_.Remove(*ProxyOf(leaf));
    mirror_.InsertAfter(ProxyOf(leaf->parent->childs[0]), *leaf);
}

void BalancedMirrorBroadphase::TakeNewlyResting(int count) {
    if (count <= 0) {
        return;
    }
    if (count > MOST_PLACED_ONE_BY_ONE) {
        stale_ = true;
        return;
    }
    // They are the first on Bullet's list of resting objects.
    const btDbvtProxy* proxy = m_stageRoots[STAGECOUNT];
    for (int i = 0; i < count && proxy != nullptr; ++i, proxy = proxy->links[1]) {
        mirror_.InsertAfter(PlacedPredecessor(proxy->leaf), *proxy->leaf);
    }
}

const btDbvtProxy* BalancedMirrorBroadphase::PlacedPredecessor(const btDbvtNode* leaf) const {
    // The nearest leaf on its left in Bullet's tree that the copy holds already.
    const btDbvtNode* node = leaf;
    for (;;) {
        while (node->parent != nullptr && node->parent->childs[0] == node) {
            node = node->parent;
        }
        if (node->parent == nullptr) {
            return nullptr;
        }
        node = node->parent->childs[0];
        while (node->isinternal()) {
            node = node->childs[1];
        }
        if (mirror_.Contains(*ProxyOf(node))) {
            return ProxyOf(node);
        }
    }
}

void BalancedMirrorBroadphase::resetPool(btDispatcher* dispatcher) {
    stale_ = true;
    btDbvtBroadphase::resetPool(dispatcher);
}

void BalancedMirrorBroadphase::optimize() {
    stale_ = true;
    btDbvtBroadphase::optimize();
}

bool BalancedMirrorBroadphase::MirrorUsable() {
    if (!enabled_ || Resting().m_root == nullptr) {
        return false;
    }
    if (stale_) {
        mirror_.Rebuild(Resting());
        stale_ = false;
    }
    return true;
}

int BalancedMirrorBroadphase::WalkedRestingDepth() const {
    if (!enabled_ || stale_) {
        return Resting().m_root != nullptr ? btDbvt::maxdepth(Resting().m_root) : 0;
    }
    return mirror_.Depth();
}

bool BalancedMirrorBroadphase::WalkedTreeKeepsRestingOrder() const {
    return !enabled_ || stale_ || mirror_.Mirrors(Resting());
}

void BalancedMirrorBroadphase::SetMirrorEnabled(bool on) {
    enabled_ = on;
    stale_ = true;
}

}  // namespace orbrace::physics_detail
