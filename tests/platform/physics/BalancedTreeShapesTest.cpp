#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet/BalancedTreeShapes.h"

namespace orbrace::test {
namespace {

using physics_detail::BalancedTreeShapes;

// The bounds of a track's pieces as a race scene lays them: along a winding, climbing line,
// each segment with a taller trigger volume over it.
std::vector<btDbvtVolume> TrackBounds(int segments) {
    std::vector<btDbvtVolume> bounds;
    for (int i = 0; i < segments; ++i) {
        const auto f = static_cast<float>(i);
        const btVector3 center(40.0f * std::sin(0.05f * f), 0.3f * f, 5.0f * f);
        bounds.push_back(btDbvtVolume::FromCE(center, btVector3(3.0f, 0.25f, 2.5f)));
        bounds.push_back(btDbvtVolume::FromCE(center + btVector3(0.0f, 1.5f, 0.0f),
                                              btVector3(3.0f, 1.0f, 2.5f)));
    }
    return bounds;
}

// A tree as Bullet's broadphase grows one, a leaf at a time (and with a spare node from a
// leaf that came and went); leaf i carries the address of ids[i].
class InsertedTree {
public:
    InsertedTree(const std::vector<btDbvtVolume>& bounds, std::vector<int>& ids) {
        for (size_t i = 0; i < bounds.size(); ++i) {
            tree_.insert(bounds[i], &ids[i]);
        }
        tree_.remove(tree_.insert(bounds.front(), nullptr));
    }
    btDbvt& Get() { return tree_; }

private:
    btDbvt tree_;
};

bool SameBits(const btDbvtVolume& a, const btDbvtVolume& b) {
    return std::memcmp(&a, &b, sizeof(btDbvtVolume)) == 0;
}

// Where the two trees first differ (shape, child order, bounds, leaf data, parents), or
// nothing.
std::string FirstDifference(const btDbvt& ours, const btDbvt& bullets) {
    if (ours.m_leaves != bullets.m_leaves || ours.m_opath != bullets.m_opath ||
        (ours.m_free == nullptr) != (bullets.m_free == nullptr)) {
        return "tree counters or spare node";
    }
    if (ours.m_root->parent != nullptr || bullets.m_root->parent != nullptr) {
        return "root has a parent";
    }
    std::vector<std::pair<const btDbvtNode*, const btDbvtNode*>> pending{
        {ours.m_root, bullets.m_root}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        if (a->isleaf() != b->isleaf() || !SameBits(a->volume, b->volume)) {
            return "node shape or bounds";
        }
        if (a->isleaf()) {
            if (a->data != b->data) {
                return "leaf data";
            }
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            if (a->childs[side]->parent != a || b->childs[side]->parent != b) {
                return "child's parent";
            }
            pending.emplace_back(a->childs[side], b->childs[side]);
        }
    }
    return "";
}

// A tree over the very leaves a recorded one had, in the same order and to the bit, gets
// that shape replayed; any other tree is balanced by Bullet. Either way the tree ends as
// Bullet's own balancing leaves it.
TEST(BalancedTreeShapes, LeaveTreesAsBulletsOwnBalancingDoes) {
    const std::vector<btDbvtVolume> track = TrackBounds(300);
    std::vector<btDbvtVolume> lowered = track;
    lowered[417].tMins().setX(std::nextafter(lowered[417].Mins().x(), -1.0e9f));
    std::vector<btDbvtVolume> longer = track;
    longer.push_back(btDbvtVolume::FromCE(btVector3(0.0f, -5.0f, 0.0f), btVector3(1, 1, 1)));
    std::vector<btDbvtVolume> swapped = track;
    std::swap(swapped[100], swapped[101]);
    const std::vector<btDbvtVolume> shortTrack = TrackBounds(40);
    struct Case {
        const char* name;
        const std::vector<btDbvtVolume>& recorded;
        const std::vector<btDbvtVolume>& balanced;
        bool replayed;
    };
    const Case cases[] = {
        {"the same track again", track, track, true},
        {"one leaf's bounds one bit lower", track, lowered, false},
        {"one leaf more", track, longer, false},
        {"two neighbouring leaves swapped", track, swapped, false},
        {"a track short enough for Bullet's bottom-up pass alone", shortTrack, shortTrack, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> ids(c.balanced.size() + c.recorded.size());
        BalancedTreeShapes shapes;
        InsertedTree first(c.recorded, ids);
        EXPECT_FALSE(shapes.Balance(first.Get()));
        InsertedTree ours(c.balanced, ids);
        EXPECT_EQ(shapes.Balance(ours.Get()), c.replayed);
        EXPECT_EQ(shapes.Replays(), c.replayed ? 1 : 0);
        InsertedTree bullets(c.balanced, ids);
        bullets.Get().optimizeTopDown();
        EXPECT_EQ(FirstDifference(ours.Get(), bullets.Get()), "");
    }
}

}  // namespace
}  // namespace orbrace::test
