// Cost of one physics step of a race: 4 balls rolling along a track of box segments, each
// segment carrying a trigger volume, as the race scene has. BM_RawBulletStep builds the same
// scene straight in Bullet, set up as a careful Bullet user would, and is the baseline for
// what the engine's wrapping costs. BM_RawBulletSameWork does in plain Bullet exactly what
// the engine does: trigger pairs skipped in the step and tested after it with the sphere/box
// overlap test; its Balanced form also rebuilds Bullet's tree of resting objects balanced
// once the track has settled into it (other pairs in another order, so other contacts),
// its Mirrored form walks the engine's balanced copy of that tree (the same pairs as the
// deep tree). The engine walks that copy (the game's setting, BM_PhysicsStep), or Bullet's
// own deep tree (BM_PhysicsStepDeepWalk). Before the benchmarks run (or alone, with
// `--check`) the program steps the engine's track and the plain one side by side and tells
// whether their balls roll alike to the bit, so that the same work stays the same work.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/bullet/BalancedMirrorBroadphase.h"
#include "platform/setup/Platform.h"

namespace orbrace {
namespace {

constexpr float SEGMENT_LENGTH = 5.0f;  // units along z
constexpr float BALL_SPEED = 8.0f;      // units/s along z
// Bullet reshapes its tree of resting objects for about a hundred collision passes after the
// track came to rest in it (a pass of 1 % of the leaves each, two passes a step).
constexpr int SETTLING_STEPS = 60;
// The engine's default material and a Rigidbody's default angular drag, 1/s.
constexpr float FRICTION = 0.6f;
constexpr float ANGULAR_DRAG = 0.05f;
// Bullet's default pools hold 4096 manifolds and algorithms; the engine makes them this size.
constexpr int POOL_SIZE = 512;

struct Track {
    Engine engine{AssetPaths(""), true};
    // This pointer and those in balls refer to objects that belong to the engine, so they are not
    // freed here and are valid only while it lives.
    PhysicsWorld* world = nullptr;
    std::vector<Rigidbody*> balls;
    float end = 0.0f;

    Track(int segments, bool balancedWalk, bool settle = true) {
        RegisterPlatformComponents(engine.Registry());
        PlatformOptions options;
        options.headless = true;
        (void)InstallPlatform(engine, options);
        engine.Scenes().LoadEmptyScene("Bench");
        engine.ApplySceneSwitch();
        Scene& scene = *engine.Scenes().ActiveScene();
        world = engine.GetSystem<PhysicsWorld>();
        world->SetWalksBalancedRestingTree(balancedWalk);
        for (int i = 0; i < segments; ++i) {
            GameObject& segment = scene.CreateObject("Segment");
            segment.GetTransform().SetPosition(
                {0.0f, -0.25f, SEGMENT_LENGTH * static_cast<float>(i)});
            segment.AddComponent<BoxCollider>().SetSize({6.0f, 0.5f, SEGMENT_LENGTH});
            GameObject& volume = scene.CreateObject("Volume", &segment.GetTransform());
            volume.GetTransform().SetLocalPosition({0.0f, 1.25f, 0.0f});
            auto& trigger = volume.AddComponent<BoxCollider>();
            trigger.SetSize({6.0f, 2.0f, SEGMENT_LENGTH});
            trigger.SetTrigger(true);
        }
        end = SEGMENT_LENGTH * static_cast<float>(segments - 1);
        for (int i = 0; i < 4; ++i) {
            GameObject& ball = scene.CreateObject("Ball");
            ball.GetTransform().SetPosition({-2.25f + 1.5f * static_cast<float>(i), 0.5f, 0.0f});
            ball.AddComponent<SphereCollider>().SetRadius(0.5f);
            auto& body = ball.AddComponent<Rigidbody>();
            body.SetVelocity({0.0f, 0.0f, BALL_SPEED});
            balls.push_back(&body);
        }
        // Settle the balls on the track, build every body and let Bullet settle the track
        // into its tree of resting objects before timing.
        for (int i = 0; settle && i < SETTLING_STEPS; ++i) {
            Step();
        }
    }

    // The timed steps, apart from the settling ones, so that callgrind can count one
    // step's instructions (`--toggle-collect='*TimedStep()'`).
    [[gnu::noinline]] void TimedStep() { Step(); }

    void Step() {
        // Steps the physics world directly instead of the whole engine, so component updates and
        // other systems stay out of the timing.
        world->FixedStep(Time::FIXED_DELTA_TIME);
        // Balls that reach the end start over, so the run can last any number of steps.
        for (Rigidbody* ball : balls) {
            glm::vec3 p = ball->Position();
            if (p.z > end) {
                // Keeps x, so that each ball stays in its lane, and sets the speed again because
                // rolling and contacts may have changed it.
                ball->MovePosition({p.x, 0.5f, 0.0f});
                ball->SetVelocity({0.0f, 0.0f, BALL_SPEED});
            }
        }
    }
};

void RunTrack(benchmark::State& state, bool balancedWalk) {
    Track track(static_cast<int>(state.range(0)), balancedWalk);
    for (auto _ : state) {
        track.TimedStep();
    }
    state.counters["segments"] = static_cast<double>(state.range(0));
    state.counters["treeDepth"] = static_cast<double>(track.world->RestingTreeDepth());
}

void BM_PhysicsStep(benchmark::State& state) {
    RunTrack(state, true);
}

void BM_PhysicsStepDeepWalk(benchmark::State& state) {
    RunTrack(state, false);
}

// The same track in Bullet alone: static boxes, trigger boxes that push nothing, four
// spheres with the engine's material, damping and sweep settings. Trigger overlaps are read
// from the step's contact manifolds, which is how a plain Bullet program learns of them.
// Without trigger detection the trigger pairs are dropped in the broadphase: what is left is
// the bare cost of rolling four balls on the track.
// Counts trigger overlaps while gathering them after the step.
struct RawDispatcher final : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool gathering = false;
    int overlaps = 0;
};

// Bullet damping d shrinks the speed by (1 - d)^dt each step: the engine's drag 1 / (1 + drag
// * dt) per step, computed as the engine does.
float DampingFor(float drag) {
    const float dt = Time::FIXED_DELTA_TIME;
    const float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = POOL_SIZE;
    info.m_defaultMaxCollisionAlgorithmPoolSize = POOL_SIZE;
    return info;
}

struct RawTrack {
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    RawDispatcher dispatcher{&configuration};
    enum class Resting { Deep, Balanced, Mirrored };
    std::unique_ptr<btDbvtBroadphase> broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape segmentShape{btVector3(3.0f, 0.25f, 0.5f * SEGMENT_LENGTH)};
    btBoxShape volumeShape{btVector3(3.0f, 1.0f, 0.5f * SEGMENT_LENGTH)};
    btSphereShape ballShape{0.5f};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> balls;
    float end = 0.0f;
    int overlaps = 0;
    enum class Triggers { FromManifolds, None, OverlapTest };
    Triggers triggers = Triggers::FromManifolds;

    // A filter callback replaces Bullet's own group and mask test, so that test is repeated here
    // before the check that drops pairs with a trigger.
    struct NoTriggerPairs final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
            const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
            return (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
                   (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0 &&
                   oa->hasContactResponse() && ob->hasContactResponse();
        }
    } noTriggerPairs;

    static std::unique_ptr<btDbvtBroadphase> MakeBroadphase(Resting resting) {
        if (resting == Resting::Mirrored) {
            return std::make_unique<physics_detail::BalancedMirrorBroadphase>();
        }
        return std::make_unique<btDbvtBroadphase>();
    }

    Resting resting;

    RawTrack(int segments, Triggers mode, Resting restingTree, bool settle = true)
        : broadphase(MakeBroadphase(restingTree)),
          world(&dispatcher, broadphase.get(), &solver, &configuration),
          triggers(mode),
          resting(restingTree) {
        world.setGravity(btVector3(0.0f, PhysicsWorld::GRAVITY, 0.0f));
        world.setForceUpdateAllAabbs(false);
        if (triggers == Triggers::None) {
            world.getPairCache()->setOverlapFilterCallback(&noTriggerPairs);
        }
        if (triggers == Triggers::OverlapTest) {
            dispatcher.setNearCallback(&RawTrack::NearCallback);
        }
        for (int i = 0; i < segments; ++i) {
            const float z = SEGMENT_LENGTH * static_cast<float>(i);
            AddStatic(segmentShape, btVector3(0.0f, -0.25f, z), false);
            AddStatic(volumeShape, btVector3(0.0f, 1.0f, z), true);
        }
        broadphase->optimize();
        end = SEGMENT_LENGTH * static_cast<float>(segments - 1);
        for (int i = 0; i < 4; ++i) {
            btTransform pose(btQuaternion::getIdentity(),
                             btVector3(-2.25f + 1.5f * static_cast<float>(i), 0.5f, 0.0f));
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &ballShape,
                                                          btVector3(0.1f, 0.1f, 0.1f));
            info.m_startWorldTransform = pose;
            info.m_friction = FRICTION;
            info.m_angularDamping = DampingFor(ANGULAR_DRAG);
            auto body = std::make_unique<btRigidBody>(info);
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setCcdMotionThreshold(0.25f);
            body->setCcdSweptSphereRadius(0.25f);
            body->setLinearVelocity(btVector3(0.0f, 0.0f, BALL_SPEED));
            world.addRigidBody(body.get());
            balls.push_back(std::move(body));
        }
        if (!settle) {
            return;
        }
        for (int i = 0; i < SETTLING_STEPS; ++i) {
            Step();
        }
        Settled();
    }

    // By now Bullet has moved the resting track into its tree of resting objects and
    // stopped reshaping it.
    void Settled() {
        if (resting == Resting::Balanced) {
            broadphase->m_sets[btDbvtBroadphase::FIXED_SET].optimizeTopDown();
        }
    }

    ~RawTrack() {
        // The world holds plain pointers, while balls and statics are destroyed before it, so
        // their objects must be taken out first.
        for (auto& body : balls) {
            world.removeRigidBody(body.get());
        }
        for (auto& object : statics) {
            world.removeCollisionObject(object.get());
        }
    }

    RawTrack(const RawTrack&) = delete;
    RawTrack& operator=(const RawTrack&) = delete;

    void AddStatic(btCollisionShape& shape, const btVector3& at, bool trigger) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        object->setFriction(FRICTION);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        object->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(object));
    }

    // Contacts in the step; trigger pairs only while gathering overlaps after it, with the
    // sphere/box test.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
        auto& self = static_cast<RawDispatcher&>(dispatcher);
        if (!self.gathering) {
            if (!trigger) {
                btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
            }
            return;
        }
        if (trigger && dispatcher.needsCollision(a, b) && SphereInBox(*a, *b)) {
            ++self.overlaps;
        }
    }

    static bool SphereInBox(const btCollisionObject& a, const btCollisionObject& b) {
        const bool aSphere = a.getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
        const btCollisionObject& sphere = aSphere ? a : b;
        const btCollisionObject& box = aSphere ? b : a;
        const btVector3 half =
            static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
        const btVector3 local =
            box.getWorldTransform().invXform(sphere.getWorldTransform().getOrigin());
        btVector3 nearest = local;
        nearest.setMax(-half);
        nearest.setMin(half);
        const float r = static_cast<const btSphereShape*>(sphere.getCollisionShape())->getRadius();
        return (local - nearest).length2() < r * r;
    }

    [[gnu::noinline]] void TimedStep() { Step(); }

    void Step() {
        world.stepSimulation(Time::FIXED_DELTA_TIME, 0);
        if (triggers == Triggers::FromManifolds) {
            overlaps = CountTriggerOverlaps();
        } else if (triggers == Triggers::OverlapTest) {
            dispatcher.overlaps = 0;
            dispatcher.gathering = true;
            world.performDiscreteCollisionDetection();
            dispatcher.gathering = false;
            overlaps = dispatcher.overlaps;
        }
        for (auto& ball : balls) {
            const btVector3 p = ball->getWorldTransform().getOrigin();
            if (p.z() > end) {
                StartOver(*ball, btVector3(p.x(), 0.5f, 0.0f));
            }
        }
    }

    // A teleport as the engine makes it: the new place with the rotation the ball has (taken
    // as a quaternion), its bounds moved at once, its spin kept.
    void StartOver(btRigidBody& ball, const btVector3& at) {
        const btTransform pose(ball.getWorldTransform().getRotation(), at);
        ball.setInterpolationWorldTransform(pose);
        ball.setWorldTransform(pose);
        world.updateSingleAabb(&ball);
        ball.setLinearVelocity(btVector3(0.0f, 0.0f, BALL_SPEED));
    }

    // Counts pairs, not balls: four balls each inside one volume give 4, and a ball across a seam
    // is in two volumes and adds one more.
    int CountTriggerOverlaps() {
        int count = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            if (manifold->getBody0()->hasContactResponse() &&
                manifold->getBody1()->hasContactResponse()) {
                continue;
            }
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                // A manifold can exist while the shapes are still apart, so only a negative
                // distance, meaning penetration, counts. One such point is enough for the pair.
                if (manifold->getContactPoint(p).getDistance() < 0.0f) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    }
};

void RunRawTrack(benchmark::State& state, RawTrack::Triggers triggers,
                 RawTrack::Resting resting = RawTrack::Resting::Deep) {
    RawTrack track(static_cast<int>(state.range(0)), triggers, resting);
    for (auto _ : state) {
        track.TimedStep();
    }
    benchmark::DoNotOptimize(track.overlaps);
    state.counters["segments"] = static_cast<double>(state.range(0));
}

void BM_RawBulletStep(benchmark::State& state) {
    RunRawTrack(state, RawTrack::Triggers::FromManifolds);
}

void BM_RawBulletStepNoTriggers(benchmark::State& state) {
    RunRawTrack(state, RawTrack::Triggers::None);
}

void BM_RawBulletSameWork(benchmark::State& state) {
    RunRawTrack(state, RawTrack::Triggers::OverlapTest);
}

void BM_RawBulletSameWorkBalanced(benchmark::State& state) {
    RunRawTrack(state, RawTrack::Triggers::OverlapTest, RawTrack::Resting::Balanced);
}

void BM_RawBulletSameWorkMirrored(benchmark::State& state) {
    RunRawTrack(state, RawTrack::Triggers::OverlapTest, RawTrack::Resting::Mirrored);
}

BENCHMARK(BM_PhysicsStep)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepDeepWalk)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletSameWork)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletSameWorkBalanced)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletSameWorkMirrored)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletStep)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletStepNoTriggers)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);

// --- do the engine's track and the plain Bullet one roll alike? ---------------------------

// Long enough for every ball to start over at the end of the track a few times.
int CheckedSteps(int segments) {
    constexpr float ROUNDS = 3.0f;
    const float length = SEGMENT_LENGTH * static_cast<float>(segments - 1);
    return SETTLING_STEPS +
           static_cast<int>(ROUNDS * length / (BALL_SPEED * Time::FIXED_DELTA_TIME));
}

// The rotation is left out: Bullet keeps it as a matrix, the engine's Transform as the
// quaternion of it, so they are compared only through the rolls it makes.
struct BallState {
    float values[9];  // position, velocity, spin
};

BallState StateOf(const Rigidbody& ball) {
    const glm::vec3 p = ball.Position();
    const glm::vec3 v = ball.Velocity();
    const glm::vec3 w = ball.AngularVelocity();
    return {{p.x, p.y, p.z, v.x, v.y, v.z, w.x, w.y, w.z}};
}

BallState StateOf(const btRigidBody& ball) {
    const btVector3 p = ball.getWorldTransform().getOrigin();
    const btVector3 v = ball.getLinearVelocity();
    const btVector3 w = ball.getAngularVelocity();
    return {{p.x(), p.y(), p.z(), v.x(), v.y(), v.z(), w.x(), w.y(), w.z()}};
}

// The largest difference between the balls' states, 0 when they are equal bit for bit.
float Difference(const Track& engine, const RawTrack& raw) {
    float largest = 0.0f;
    for (size_t b = 0; b < engine.balls.size(); ++b) {
        const BallState e = StateOf(*engine.balls[b]);
        const BallState r = StateOf(*raw.balls[b]);
        if (std::memcmp(e.values, r.values, sizeof e.values) == 0) {
            continue;
        }
        for (size_t i = 0; i < std::size(e.values); ++i) {
            const float d = std::abs(e.values[i] - r.values[i]);
            largest = std::max(largest, d);
        }
        // Equal but for the sign of a zero still counts.
        largest = std::max(largest, 1e-30f);
    }
    return largest;
}

// Steps both from their first step on; true when the balls stay equal bit for bit.
bool RollAlike(const char* name, int segments, bool balancedWalk, RawTrack::Resting resting) {
    Track engine(segments, balancedWalk, false);
    RawTrack raw(segments, RawTrack::Triggers::OverlapTest, resting, false);
    const int steps = CheckedSteps(segments);
    int startsOver = 0;
    int firstStep = 0;
    float largest = 0.0f;
    for (int step = 1; step <= steps; ++step) {
        engine.Step();
        raw.Step();
        startsOver += static_cast<int>(
            std::count_if(engine.balls.begin(), engine.balls.end(),
                          [](const Rigidbody* ball) { return ball->Position().z == 0.0f; }));
        if (step == SETTLING_STEPS) {
            raw.Settled();
        }
        const float d = Difference(engine, raw);
        if (d != 0.0f && firstStep == 0) {
            firstStep = step;
        }
        largest = std::max(largest, d);
    }
    if (firstStep == 0) {
        std::printf(
            "check %s/%d: the balls roll alike bit for bit over %d steps (%d starts over)\n", name,
            segments, steps, startsOver);
    } else {
        std::printf(
            "check %s/%d: the balls part at step %d of %d; largest difference over the run %g "
            "(position, velocity or spin)\n",
            name, segments, firstStep, steps, static_cast<double>(largest));
    }
    return firstStep == 0;
}

// The engine's walk of the balanced copy against the mirrored baseline, Bullet's deep walk
// against the plain one; the balanced baseline meets pairs in another order, so it is shown
// but not required to match.
bool CheckSameRolls() {
    bool alike = true;
    for (const int segments : {8, 40, 400}) {
        alike = RollAlike("BM_PhysicsStep~BM_RawBulletSameWorkMirrored", segments, true,
                          RawTrack::Resting::Mirrored) &&
                alike;
        alike = RollAlike("BM_PhysicsStepDeepWalk~BM_RawBulletSameWork", segments, false,
                          RawTrack::Resting::Deep) &&
                alike;
        (void)RollAlike("BM_PhysicsStep~BM_RawBulletSameWorkBalanced", segments, true,
                        RawTrack::Resting::Balanced);
    }
    std::fflush(stdout);
    return alike;
}

}  // namespace
}  // namespace orbrace

// `--check` only compares the rolls (exit status 1 when they differ); otherwise they are
// compared once before the benchmarks run.
int main(int argc, char** argv) {
    const bool checkOnly = argc > 1 && std::string(argv[argc - 1]) == "--check";
    const bool alike = orbrace::CheckSameRolls();
    if (checkOnly) {
        return alike ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
