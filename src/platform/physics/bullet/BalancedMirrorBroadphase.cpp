#include "platform/physics/bullet/BalancedMirrorBroadphase.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace orbrace::physics_detail {

namespace {

const btDbvtProxy* ProxyOf(const btDbvtNode* leaf) {
    return static_cast<const btDbvtProxy*>(leaf->data);
}

// More objects than this coming to rest at once (a track being built) are taken by
// building the copy again.
constexpr int MOST_PLACED_ONE_BY_ONE = 16;

// Levels beyond which Bullet's tree of that many leaves is walked through the copy: four
// times a balanced tree's.
int LopsidedDepth(int leaves) {
    return 4 * (std::bit_width(static_cast<unsigned>(leaves)) + 1);
}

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
    if (engaged_) {
        mirror_.Remove(*static_cast<const btDbvtProxy*>(proxy));
    }
}

void BalancedMirrorBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    if (!enabled_ || !engaged_) {
        const int restingBefore = Resting().m_leaves;
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
        checkDue_ = checkDue_ || NewlyRestingSitDeep(Resting().m_leaves - restingBefore);
        return;
    }
    const bool wasReshaping = m_fixedleft > 0;
    // Bullet's pass does exactly this first: done here, each moved leaf is known.
    const int fixedLeft = ReshapeRestingTree();
    const int restingBefore = Resting().m_leaves;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    if (m_fixedleft == 0) {
        m_fixedleft = fixedLeft;
    }
    TakeNewlyResting(Resting().m_leaves - restingBefore);
    if (!engaged_ || mirror_.NeedsRebuild() || mirror_.Leaves() != Resting().m_leaves) {
        Disengage();
    } else if (wasReshaping && m_fixedleft == 0) {
        // Each leaf Bullet moved went one level deeper into the copy; its tree holds still
        // from now on, so the copy is built balanced again once.
        mirror_.Rebuild(Resting());
    }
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
        Disengage();
        return;
    }
    // They are the first on Bullet's list of resting objects.
    const btDbvtProxy* proxy = m_stageRoots[STAGECOUNT];
    for (int i = 0; i < count && proxy != nullptr; ++i, proxy = proxy->links[1]) {
        mirror_.InsertAfter(PlacedPredecessor(proxy->leaf), *proxy->leaf);
    }
}

bool BalancedMirrorBroadphase::NewlyRestingSitDeep(int count) const {
    if (count > MOST_PLACED_ONE_BY_ONE) {
        return true;
    }
    const int lopsided = LopsidedDepth(Resting().m_leaves);
    const btDbvtProxy* proxy = m_stageRoots[STAGECOUNT];
    for (int i = 0; i < count && proxy != nullptr; ++i, proxy = proxy->links[1]) {
        int depth = 1;
        for (const btDbvtNode* n = proxy->leaf; n->parent != nullptr && depth <= lopsided;
             n = n->parent) {
            ++depth;
        }
        if (depth > lopsided) {
            return true;
        }
    }
    return false;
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

void BalancedMirrorBroadphase::Disengage() {
    engaged_ = false;
    checkDue_ = true;
}

void BalancedMirrorBroadphase::resetPool(btDispatcher* dispatcher) {
    Disengage();
    btDbvtBroadphase::resetPool(dispatcher);
}

void BalancedMirrorBroadphase::optimize() {
    Disengage();
    if (shapes_ == nullptr) {
        btDbvtBroadphase::optimize();
        return;
    }
    for (btDbvt& set : m_sets) {
        shapes_->Balance(set);
    }
}

void BalancedMirrorBroadphase::ShareBalancedShapes(std::shared_ptr<BalancedTreeShapes> shapes) {
    shapes_ = std::move(shapes);
}

bool BalancedMirrorBroadphase::MirrorUsable() {
    if (!enabled_ || Resting().m_root == nullptr) {
        return false;
    }
    if (engaged_ || !checkDue_) {
        return engaged_;
    }
    // Only a lopsided tree is worth the copy's upkeep; a tree that Bullet built well (objects
    // brought to rest a few at a time, or balanced as the track was built) is walked as is.
    checkDue_ = false;
    if (btDbvt::maxdepth(Resting().m_root) <= LopsidedDepth(Resting().m_leaves)) {
        return false;
    }
    mirror_.Rebuild(Resting());
    engaged_ = true;
    return true;
}

int BalancedMirrorBroadphase::WalkedRestingDepth() const {
    if (!enabled_ || !engaged_) {
        return Resting().m_root != nullptr ? btDbvt::maxdepth(Resting().m_root) : 0;
    }
    return mirror_.Depth();
}

bool BalancedMirrorBroadphase::WalkedTreeKeepsRestingOrder() const {
    return !enabled_ || !engaged_ || mirror_.Mirrors(Resting());
}

void BalancedMirrorBroadphase::SetMirrorEnabled(bool on) {
    enabled_ = on;
    Disengage();
}

}  // namespace orbrace::physics_detail
