#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "PhysicsTestScene.h"
#include "platform/core/ParsedFiles.h"
#include "platform/core/Scene.h"
#include "platform/physics/bullet/BalancedTreeShapes.h"

namespace orbrace::test {
namespace {

// A perfectly balanced tree of n leaves has ceil(log2(n)) + 1 levels; the walked tree may
// have twice as many while Bullet moves leaves about. Left as Bullet inserts them, the line
// of 800 is 773 levels deep.
int NearlyBalancedDepth(int leaves) {
    return 2 * (static_cast<int>(std::ceil(std::log2(static_cast<double>(leaves)))) + 1);
}

// Bullet keeps reshaping its tree of resting objects for about a hundred collision passes
// (two a step) after objects came to rest in it.
constexpr int SETTLING_STEPS = 60;

void LayTrack(PhysicsScene& p, int segments, float x = 0.0f) {
    for (int i = 0; i < segments; ++i) {
        const float z = 5.0f * static_cast<float>(i);
        p.Box("Segment", {x, -0.25f, z}, {6.0f, 0.5f, 5.0f});
        p.Box("Volume", {x, 1.25f, z}, {6.0f, 2.0f, 5.0f}, true);
    }
}

// A track of statics laid in a line, as a race scene's segments are, and more statics added
// while the balls roll: once they have settled among Bullet's resting objects, a moving
// ball's bounds update walks a tree as shallow as a balanced one.
TEST(BroadphaseBalance, MovingBodiesWalkABalancedTreeOnceTheTrackSettles) {
    constexpr int SEGMENTS = 400;
    PhysicsScene p;
    LayTrack(p, SEGMENTS);
    p.Ball("Ball", {0.0f, 0.5f, 0.0f});
    p.Steps(SETTLING_STEPS);
    EXPECT_LE(p.world.RestingTreeDepth(), NearlyBalancedDepth(2 * SEGMENTS));
    LayTrack(p, SEGMENTS / 4, 10.0f);
    p.Steps(SETTLING_STEPS);
    EXPECT_LE(p.world.RestingTreeDepth(), NearlyBalancedDepth(2 * SEGMENTS + SEGMENTS / 2));
}

// Everything a step decides, as raw bits: the balls' poses and velocities, and the trigger
// events in order; and the levels of the resting tree the balls walked, step by step.
struct Record {
    std::vector<float> bits;
    std::vector<std::string> events;
    std::vector<int> walkedDepths;
    int stepsOutOfOrder = 0;
};

void Append(std::vector<float>& bits, const glm::vec3& v) {
    bits.insert(bits.end(), {v.x, v.y, v.z});
}

// Balls rolling side by side over a track, across segment seams and into each other;
// `during` changes the statics while they roll; `shared` holds balanced tree shapes to take.
Record RollBalls(bool balancedWalk, const std::function<void(PhysicsScene&, int)>& during,
                 ParsedFiles* shared = nullptr) {
    // Long enough for Bullet to leave its tree lopsided: a short track's tree is walked as
    // it is.
    constexpr int SEGMENTS = 120;
    constexpr int STEPS = 240;
    PhysicsScene p;
    p.world.SetWalksBalancedRestingTree(balancedWalk);
    if (shared != nullptr) {
        p.world.ShareBalancedTrees(*shared);
    }
    LayTrack(p, SEGMENTS);
    // Under each segment a thicker slab with the same top, so that a ball reaching the
    // next segment meets two statics at once, and the order Bullet learns of them in
    // decides which contact is solved first.
    for (int i = 0; i < SEGMENTS; ++i) {
        p.Box("Slab", {0.0f, -0.5f, 5.0f * static_cast<float>(i)}, {6.0f, 1.0f, 5.0f});
    }
    std::vector<GameObject*> balls;
    for (int i = 0; i < 4; ++i) {
        GameObject& ball = p.Ball("Ball", {-1.6f + 1.05f * static_cast<float>(i), 0.5f, 0.0f});
        PhysicsScene::Body(ball).SetVelocity(
            {0.4f * static_cast<float>(1 - i), 0.0f, 6.0f + static_cast<float>(i)});
        p.Probe(ball);
        balls.push_back(&ball);
    }
    Record record;
    for (int step = 0; step < STEPS; ++step) {
        during(p, step);
        p.Steps(1);
        for (GameObject* ball : balls) {
            const Transform& t = ball->GetTransform();
            Append(record.bits, t.Position());
            const glm::quat q = t.Rotation();
            record.bits.insert(record.bits.end(), {q.x, q.y, q.z, q.w});
            Append(record.bits, PhysicsScene::Body(*ball).Velocity());
        }
        record.walkedDepths.push_back(p.world.RestingTreeDepth());
        record.stepsOutOfOrder += p.world.WalkedRestingTreeKeepsOrder() ? 0 : 1;
    }
    record.events = p.log;
    return record;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Bullet learns of new pairs in the order its walk of the resting tree reports them, and
// that order decides contacts to the last bit: the balanced walk must keep it, also after
// the resting tree changed under it.
TEST(BroadphaseBalance, TheBalancedWalkChangesNoBitOfARoll) {
    struct Case {
        const char* name;
        std::function<void(PhysicsScene&, int)> during;
    };
    GameObject* moved = nullptr;
    const Case cases[] = {
        {"a track that never changes", [](PhysicsScene&, int) {}},
        {"statics added ahead of the balls after the track settled",
         [](PhysicsScene& p, int step) {
             if (step == SETTLING_STEPS) {
                 for (int i = 0; i < 6; ++i) {
                     p.Box("Bump",
                           {-2.0f + 0.8f * static_cast<float>(i), 0.1f,
                            60.0f + 7.0f * static_cast<float>(i)},
                           {0.5f, 0.2f, 0.5f});
                 }
             }
         }},
        {"a static moved now and then, settling again between",
         [&moved](PhysicsScene& p, int step) {
             if (step == 0) {
                 moved = &p.Box("Gate", {0.0f, 0.3f, 90.0f}, {6.0f, 0.2f, 0.3f}, true);
             }
             if (step % 20 == 19) {
                 moved->GetTransform().SetPosition({0.0f, 0.3f, 90.0f + 0.01f * step});
             }
         }},
        {"statics of the track removed while the balls roll",
         [](PhysicsScene& p, int step) {
             if (step == SETTLING_STEPS + 10) {
                 DestroyImmediate(p.scene.Find("Volume"));
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Record deep = RollBalls(false, c.during);
        const Record balanced = RollBalls(true, c.during);
        EXPECT_TRUE(SameBits(deep.bits, balanced.bits));
        EXPECT_EQ(deep.events, balanced.events);
        EXPECT_FALSE(deep.events.empty());
        // The balanced walk was taken (Bullet's own reshaping makes its tree shallower
        // over time, so not at every step).
        int shallowerSteps = 0;
        for (size_t i = 0; i < deep.walkedDepths.size(); ++i) {
            shallowerSteps += balanced.walkedDepths[i] < deep.walkedDepths[i] ? 1 : 0;
        }
        EXPECT_GT(shallowerSteps, 0);
        EXPECT_EQ(balanced.stepsOutOfOrder, 0);
    }
}

// Races of one process build the same track: a world that takes the tree shapes an earlier
// world recorded, instead of balancing its own, rolls the balls to the same bits.
TEST(BroadphaseBalance, ARecordedTreeShapeChangesNoBitOfARoll) {
    const auto unchanged = [](PhysicsScene&, int) {};
    ParsedFiles files;
    const Record own = RollBalls(true, unchanged);
    const Record recording = RollBalls(true, unchanged, &files);
    const Record replaying = RollBalls(true, unchanged, &files);
    const auto shapes = std::static_pointer_cast<physics_detail::BalancedTreeShapes>(
        files.KeptAsset(physics_detail::BalancedTreeShapes::STORE_KEY));
    ASSERT_NE(shapes, nullptr);
    EXPECT_GT(shapes->Replays(), 0);
    for (const Record* shared : {&recording, &replaying}) {
        EXPECT_TRUE(SameBits(own.bits, shared->bits));
        EXPECT_EQ(own.events, shared->events);
    }
}

}  // namespace
}  // namespace orbrace::test
