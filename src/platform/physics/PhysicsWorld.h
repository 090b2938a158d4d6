#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/physics/RaycastHit.h"

namespace orbrace {

class Collider;
class ParsedFiles;
class Rigidbody;
namespace physics_detail {
struct PhysicsWorldState;
}  // namespace physics_detail

// The rigid-body simulation: one step of 0.02 s per fixed step of the engine, gravity
// (0, -9.81, 0), the same results for the same inputs. Around each step it reads the
// Transforms of static and kinematic colliders, writes the poses of dynamic bodies back,
// then reports trigger overlaps that began or ended.
//
// Trigger events go, for every pair that starts or stops overlapping, to the enabled
// components of the trigger's object and of the other collider's object (and of the
// other's Rigidbody object when that is another one), each told about the other collider.
// A pair needs a dynamic Rigidbody on at least one side, or a trigger riding on a
// Rigidbody: static colliders never report one another, and a body never reports the
// triggers it carries. Events of one step
// come exits first, then enters, each ordered by the triggers' creation order. A collider
// that is destroyed, disabled or deactivated leaves its volumes silently: no exit event;
// when it comes back while still inside, it enters again.
class PhysicsWorld final : public EngineSystem {
public:
    static constexpr float GRAVITY = -9.81f;  // units/s² along y

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's physics world, or nullptr when it has none.
    static PhysicsWorld* Find();

    void FixedStep(float stepSeconds) override;
    void SceneUnloading(Scene& scene) override;

    // Colliders touching or inside the sphere, in creation order.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                         bool includeTriggers = true);
    // The nearest collider hit along `direction` within `maxDistance`; trigger volumes are
    // looked through unless asked for.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      bool includeTriggers = false);

    // Physics steps taken since the world was made.
    int64_t StepCount() const { return stepCount_; }
    // Levels of the broadphase's tree of resting colliders that a moving body's bounds
    // update walks (for tests and benchmarks).
    int RestingTreeDepth() const;
    // On by default: where Bullet's tree of resting colliders is lopsided (a long track
    // brought to rest at once), moving bodies look for new pairs in a balanced tree over the
    // same colliders in the same order, which gives the same pairs in the same order at a
    // fraction of the walk (off only for tests and benchmarks, which compare both).
    void SetWalksBalancedRestingTree(bool on);
    // That balanced tree holds Bullet's resting colliders in Bullet's order (for tests).
    bool WalkedRestingTreeKeepsOrder() const;
    // Balancing the broadphase's trees once a track is in takes the tree shapes that
    // another world handed the same store recorded for the very same colliders, and
    // records its own there: engines building the same race scene balance it once.
    void ShareBalancedTrees(ParsedFiles& files);

    // --- used by the physics components ------------------------------------------
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

private:
    void SyncStructure();
    void SyncForQuery();
    void SyncBeforeStep();
    void SyncAfterStep();
    void ReportTriggers();

    std::unique_ptr<physics_detail::PhysicsWorldState> state_;
    int64_t stepCount_ = 0;
};

}  // namespace orbrace
