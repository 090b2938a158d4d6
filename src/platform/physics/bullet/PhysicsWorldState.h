#pragma once

// What the physics world keeps on Bullet's side: the Bullet world with its dispatcher (which
// tests trigger pairs cheaply), the registered components in the order Bullet sees them, and the
// helpers that turn transforms into Bullet poses. Only PhysicsWorld.cpp includes it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/BulletProxies.h"
#include "platform/physics/bullet/ShapeBuilder.h"

namespace orbrace {

namespace physics_detail {

using bullet::ToBt;
using bullet::ToGlm;

// Objects with no body have Bullet's default user index.
constexpr int NO_BODY = -1;
// Colliders built in one go from which the broadphase tree is rebuilt balanced.
constexpr int OPTIMIZE_AFTER_BUILDS = 16;
// Rays never reach further than this, in world units.
constexpr float MAX_RAY_DISTANCE = 1.0e5f;

// A body never collides with the triggers riding on it.
struct SameBodyFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
            return false;
        }
        const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        return oa->getUserIndex() == NO_BODY || oa->getUserIndex() != ob->getUserIndex();
    }
};

struct TriggerPair {
    uint64_t trigger = 0;  // serial of the trigger side
    uint64_t other = 0;
    Collider* triggerCollider = nullptr;
    Collider* otherCollider = nullptr;

    bool operator<(const TriggerPair& o) const {
        return trigger != o.trigger ? trigger < o.trigger : other < o.other;
    }
    bool operator==(const TriggerPair& o) const { return trigger == o.trigger && other == o.other; }
};

// An object's world pose, composed down its parents (translation, rotation, scale).
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};  // lossy under rotated non-uniform parents, as world scale is

    bool operator==(const Pose&) const = default;
};

// Cheaper than the world matrix, and this runs for every static collider every step.
inline Pose WorldPoseOf(const Transform& transform) {
    Pose pose{transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
    for (const Transform* parent = transform.Parent(); parent != nullptr;
         parent = parent->Parent()) {
        pose.position = parent->LocalRotation() * (parent->LocalScale() * pose.position) +
                        parent->LocalPosition();
        pose.rotation = parent->LocalRotation() * pose.rotation;
        pose.scale = parent->LocalScale() * pose.scale;
    }
    return pose;
}

// Where a collider's shape sits in the world: its object's pose with the centre offset.
struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

inline Placement PlacementOf(const Pose& pose, const glm::vec3& center) {
    return {pose.position + pose.rotation * (pose.scale * center), pose.rotation,
            glm::abs(pose.scale)};
}

inline btTransform ToBt(const Placement& p) {
    return bullet::ToBt(p.position, p.rotation);
}

// Bullet damping d shrinks the speed by (1 - d)^dt each step; this matches the per-step
// factor 1 / (1 + drag * dt) of the drag model.
inline float DampingFor(float drag) {
    const float dt = Time::FIXED_DELTA_TIME;
    const float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

inline Collider* ColliderOfObject(const btCollisionObject* object, int childIndex);

// Trigger volumes only need to know whether they overlap, which for spheres and boxes is
// far cheaper than Bullet's contact generation (deep overlaps go through EPA). Pairs with a
// trigger are skipped during the step (they push nothing) and tested only when the world
// gathers overlaps after it.
class WorldDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    // Set while overlaps are gathered; nullptr during the step.
    std::vector<TriggerPair>* collected = nullptr;

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        auto& self = static_cast<WorldDispatcher&>(dispatcher);
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const bool involvesTrigger = !a->hasContactResponse() || !b->hasContactResponse();
        if (self.collected == nullptr) {
            if (!involvesTrigger) {
                defaultNearCallback(pair, dispatcher, info);
            }
            return;
        }
        if (!involvesTrigger || !dispatcher.needsCollision(a, b)) {
            return;
        }
        if (const int simple = SimpleOverlap(*a, *b); simple >= 0) {
            if (simple == 1) {
                self.Add(ColliderOfObject(a, -1), ColliderOfObject(b, -1));
            }
            return;
        }
        defaultNearCallback(pair, dispatcher, info);
        if (pair.m_algorithm == nullptr) {
            return;
        }
        btManifoldArray manifolds;
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); ++m) {
            const btPersistentManifold* manifold = manifolds[m];
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                if (point.getDistance() < 0.0f) {
                    self.Add(ColliderOfObject(manifold->getBody0(), point.m_index0),
                             ColliderOfObject(manifold->getBody1(), point.m_index1));
                }
            }
        }
    }

private:
    // 1 overlapping, 0 apart, -1 when the shapes need the general test.
    static int SimpleOverlap(const btCollisionObject& a, const btCollisionObject& b) {
        const int ta = a.getCollisionShape()->getShapeType();
        const int tb = b.getCollisionShape()->getShapeType();
        if (ta == SPHERE_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) {
            const float r = Radius(a) + Radius(b);
            const btVector3 d =
                a.getWorldTransform().getOrigin() - b.getWorldTransform().getOrigin();
            return d.length2() < r * r ? 1 : 0;
        }
        if (ta == SPHERE_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) {
            return SphereBox(a, b);
        }
        if (ta == BOX_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) {
            return SphereBox(b, a);
        }
        return -1;
    }

    static float Radius(const btCollisionObject& o) {
        return static_cast<const btSphereShape*>(o.getCollisionShape())->getRadius();
    }

    static int SphereBox(const btCollisionObject& sphere, const btCollisionObject& box) {
        const btVector3 half =
            static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
        const btVector3 local =
            box.getWorldTransform().invXform(sphere.getWorldTransform().getOrigin());
        btVector3 nearest = local;
        nearest.setMax(-half);
        nearest.setMin(half);
        const float r = Radius(sphere);
        return (local - nearest).length2() < r * r ? 1 : 0;
    }

    void Add(Collider* a, Collider* b) {
        if (a == nullptr || b == nullptr) {
            return;
        }
        const bool aLeads = a->IsTrigger() && (!b->IsTrigger() || a->Serial() < b->Serial());
        Collider* trigger = aLeads ? a : b;
        Collider* other = aLeads ? b : a;
        collected->push_back({trigger->Serial(), other->Serial(), trigger, other});
    }
};

struct PhysicsWorldState {
    btDefaultCollisionConfiguration configuration;
    WorldDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    SameBodyFilter filter;

    // Registered (enabled) components, in registration order: the order Bullet sees them.
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    bool structureDirty = true;
    // The scenes' structure versions last looked at: a reparented collider changes no
    // enabled state, only these.
    int seenSceneId = -1;
    uint64_t seenActiveVersion = 0;
    uint64_t seenPersistentVersion = 0;
    uint64_t nextSerial = 1;
    int nextBodyId = 1;
    std::vector<TriggerPair> pairs;  // overlapping now, sorted

    void NoteSceneStructure() {
        if (!Engine::HasCurrent()) {
            return;
        }
        SceneManager& scenes = Engine::Current().Scenes();
        const Scene* active = scenes.ActiveScene();
        const int id = active != nullptr ? active->Id() : -1;
        const uint64_t activeVersion = active != nullptr ? active->StructureVersion() : 0;
        const uint64_t persistentVersion = scenes.PersistentScene().StructureVersion();
        if (id != seenSceneId || activeVersion != seenActiveVersion ||
            persistentVersion != seenPersistentVersion) {
            structureDirty = true;
            seenSceneId = id;
            seenActiveVersion = activeVersion;
            seenPersistentVersion = persistentVersion;
        }
    }

    PhysicsWorldState() {
        world.setGravity(btVector3(0.0f, PhysicsWorld::GRAVITY, 0.0f));
        world.setForceUpdateAllAabbs(false);
        dispatcher.setNearCallback(&WorldDispatcher::NearCallback);
        world.getPairCache()->setOverlapFilterCallback(&filter);
    }

    // --- colliders -----------------------------------------------------------------
    static Rigidbody* FindBody(const Collider& collider) {
        for (const GameObject* o = &collider.GetGameObject(); o != nullptr; o = o->Parent()) {
            if (Rigidbody* body = o->GetComponent<Rigidbody>();
                body != nullptr && body->Proxy().registered) {
                return body;
            }
        }
        return nullptr;
    }

    void DetachBody(Rigidbody& body) {
        BodyProxy& bp = body.Proxy();
        if (bp.built) {
            world.removeRigidBody(bp.body.get());
            bp.body.reset();
            bp.motionState.reset();
            bp.compound.reset();
            bp.children.clear();
            bp.built = false;
        }
        bp.childrenDirty = true;
    }

    void TearDown(Collider& collider) {
        ColliderProxy& cp = collider.Proxy();
        if (cp.object) {
            world.removeCollisionObject(cp.object.get());
            cp.object.reset();
        }
        if (cp.attachedTo != nullptr) {
            // The compound still points at this shape: take the body out before freeing it.
            DetachBody(*cp.attachedTo);
            cp.attachedTo = nullptr;
        }
        cp.triggerOwner = nullptr;
        cp.shape.reset();
        cp.mesh.reset();
        cp.built = false;
    }

    void Build(Collider& collider) {
        ColliderProxy& cp = collider.Proxy();
        Rigidbody* owner = FindBody(collider);
        const ColliderShape description = collider.Shape();
        const Pose pose = WorldPoseOf(collider.GetTransform());
        const Placement placement = PlacementOf(pose, description.center);
        bullet::BuildShape(description, placement.scale, owner != nullptr || collider.IsTrigger(),
                           cp);
        cp.shape->setUserPointer(&collider);
        cp.builtScale = placement.scale;
        cp.syncedPose = {pose.position, pose.rotation, pose.scale};
        cp.syncedStamp = collider.GetTransform().WorldStamp();
        cp.built = true;
        collider.ClearShapeDirty();
        if (owner != nullptr && !collider.IsTrigger()) {
            cp.attachedTo = owner;
            DetachBody(*owner);
            return;
        }
        cp.triggerOwner = owner;
        cp.tag = ObjectTag{&collider, nullptr};
        cp.object = std::make_unique<btCollisionObject>();
        cp.object->setCollisionShape(cp.shape.get());
        cp.object->setWorldTransform(ToBt(placement));
        cp.object->setUserPointer(&cp.tag);
        const PhysicMaterial& material = collider.EffectiveMaterial();
        cp.object->setFriction(material.Friction());
        cp.object->setRestitution(material.Bounciness());
        int flags = collider.IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        if (owner != nullptr) {
            // A trigger riding on a body: it moves, so it must meet static colliders too.
            cp.object->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            cp.object->setActivationState(DISABLE_DEACTIVATION);
            cp.object->setUserIndex(owner->Proxy().id);
            world.addCollisionObject(cp.object.get(), btBroadphaseProxy::DefaultFilter,
                                     btBroadphaseProxy::AllFilter);
        } else {
            cp.object->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
            // Asleep, Bullet leaves its bounds alone each step; they are updated when the
            // Transform moves it.
            cp.object->setActivationState(ISLAND_SLEEPING);
            cp.object->setUserIndex(NO_BODY);
            world.addCollisionObject(
                cp.object.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
    }

    // Moves a standalone collider to its Transform; rebuilds it when its scale changed.
    void SyncStandalone(Collider& collider) {
        ColliderProxy& cp = collider.Proxy();
        const uint64_t stamp = collider.GetTransform().WorldStamp();
        if (stamp == cp.syncedStamp) {
            return;
        }
        const Pose pose = WorldPoseOf(collider.GetTransform());
        if (pose.position == cp.syncedPose.position && pose.rotation == cp.syncedPose.rotation &&
            pose.scale == cp.syncedPose.scale) {
            cp.syncedStamp = stamp;
            return;
        }
        const Placement placement = PlacementOf(pose, collider.Shape().center);
        if (placement.scale != cp.builtScale) {
            TearDown(collider);
            Build(collider);
            return;
        }
        cp.syncedPose = {pose.position, pose.rotation, pose.scale};
        cp.syncedStamp = stamp;
        cp.object->setWorldTransform(ToBt(placement));
        world.updateSingleAabb(cp.object.get());
    }

    // --- bodies --------------------------------------------------------------------
    static btVector3 InertiaOf(const std::vector<Collider*>& children,
                               const btCompoundShape& compound, float mass) {
        if (children.empty()) {
            // A solid ball of radius 0.5: 2/5 m r².
            return btVector3(1.0f, 1.0f, 1.0f) * (0.1f * mass);
        }
        // Each child carries an equal share of the mass; offsets add m d² about each axis
        // (child rotations are ignored, which is exact for spheres and centred shapes).
        const float share = mass / static_cast<float>(children.size());
        btVector3 total(0.0f, 0.0f, 0.0f);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            btVector3 local(0.0f, 0.0f, 0.0f);
            compound.getChildShape(i)->calculateLocalInertia(share, local);
            const btVector3 d = compound.getChildTransform(i).getOrigin();
            total += local + share * btVector3(d.y() * d.y() + d.z() * d.z(),
                                               d.x() * d.x() + d.z() * d.z(),
                                               d.x() * d.x() + d.y() * d.y());
        }
        return total;
    }

    void BuildBody(Rigidbody& body) {
        DetachBody(body);
        BodyProxy& bp = body.Proxy();
        const Transform& transform = body.GetTransform();
        const glm::vec3 position = transform.Position();
        const glm::quat rotation = transform.Rotation();
        const btTransform bodyPose = bullet::ToBt(position, rotation);
        const btTransform inverse = bodyPose.inverse();

        bp.compound = std::make_unique<btCompoundShape>(false);
        float innerRadius = 0.0f;
        for (Collider* c : colliders) {
            if (c->Proxy().attachedTo != &body) {
                continue;
            }
            const ColliderShape description = c->Shape();
            const Placement placement =
                PlacementOf(WorldPoseOf(c->GetTransform()), description.center);
            bp.compound->addChildShape(inverse * ToBt(placement), c->Proxy().shape.get());
            bp.children.push_back(c);
            const float r = bullet::InnerRadius(description, placement.scale);
            innerRadius = bp.children.size() == 1 ? r : std::min(innerRadius, r);
        }

        // A lone collider centred on the body is used as it is: the backend sweeps only
        // convex shapes for continuous collision, and a compound is not one.
        btCollisionShape* shape = bp.compound.get();
        if (bp.children.size() == 1 &&
            &bp.children.front()->GetGameObject() == &body.GetGameObject() &&
            bp.children.front()->Shape().center == glm::vec3(0.0f)) {
            shape = bp.children.front()->Proxy().shape.get();
        }

        const bool kinematic = body.IsKinematic();
        const float mass = kinematic ? 0.0f : std::max(body.Mass(), 1e-7f);
        const btVector3 inertia =
            kinematic ? btVector3(0.0f, 0.0f, 0.0f) : InertiaOf(bp.children, *bp.compound, mass);
        if (kinematic) {
            bp.motionState = std::make_unique<btDefaultMotionState>(bodyPose);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, bp.motionState.get(), shape, inertia);
        info.m_startWorldTransform = bodyPose;
        const PhysicMaterial& material = bp.children.empty()
                                             ? PhysicMaterial::Default()
                                             : bp.children.front()->EffectiveMaterial();
        info.m_friction = material.Friction();
        info.m_restitution = material.Bounciness();
        info.m_linearDamping = DampingFor(body.Drag());
        info.m_angularDamping = DampingFor(body.AngularDrag());
        bp.body = std::make_unique<btRigidBody>(info);
        bp.body->setWorldTransform(bodyPose);
        bp.body->setInterpolationWorldTransform(bodyPose);
        bp.tag = ObjectTag{nullptr, &body};
        bp.body->setUserPointer(&bp.tag);
        bp.body->setUserIndex(bp.id);
        bp.body->setActivationState(DISABLE_DEACTIVATION);
        if (kinematic) {
            bp.body->setCollisionFlags(bp.body->getCollisionFlags() |
                                       btCollisionObject::CF_KINEMATIC_OBJECT);
        } else if (innerRadius > 0.0f) {
            // A body that moves more than half its inner radius in a step is swept, so a
            // fast ball cannot skip through a thin wall between two steps.
            bp.body->setCcdMotionThreshold(0.5f * innerRadius);
            bp.body->setCcdSweptSphereRadius(0.5f * innerRadius);
        }
        if (!body.UseGravity()) {
            bp.body->setFlags(bp.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            bp.body->setGravity(btVector3(0.0f, 0.0f, 0.0f));
        }
        bp.body->setLinearVelocity(ToBt(body.Velocity()));
        bp.body->setAngularVelocity(ToBt(body.AngularVelocity()));
        world.addRigidBody(bp.body.get());
        bp.writtenPosition = position;
        bp.writtenRotation = rotation;
        bp.built = true;
        bp.childrenDirty = false;
        body.ClearPropertiesDirty();
    }

    // Takes the body's Transform when it was set from outside (a teleport or, for a
    // kinematic body, its movement).
    void SyncBodyPose(Rigidbody& body) {
        BodyProxy& bp = body.Proxy();
        const Transform& transform = body.GetTransform();
        const glm::vec3 position = transform.Position();
        const glm::quat rotation = transform.Rotation();
        if (position == bp.writtenPosition && rotation == bp.writtenRotation) {
            return;
        }
        const btTransform pose = bullet::ToBt(position, rotation);
        if (bp.motionState) {
            bp.motionState->setWorldTransform(pose);
        } else {
            bp.body->setInterpolationWorldTransform(pose);
        }
        bp.body->setWorldTransform(pose);
        world.updateSingleAabb(bp.body.get());
        bp.writtenPosition = position;
        bp.writtenRotation = rotation;
    }

    // --- identification ------------------------------------------------------------
    // The collider behind a Bullet object; `childIndex` picks a body's compound child.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
        const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
        if (tag == nullptr) {
            return nullptr;
        }
        if (tag->collider != nullptr) {
            return tag->collider;
        }
        const std::vector<Collider*>& children = tag->body->Proxy().children;
        if (children.empty()) {
            return nullptr;
        }
        const bool valid = childIndex >= 0 && static_cast<size_t>(childIndex) < children.size();
        return children[valid ? static_cast<size_t>(childIndex) : 0];
    }

    void DropPairsOf(const Collider& collider) {
        const uint64_t serial = collider.Serial();
        std::erase_if(pairs, [serial](const TriggerPair& p) {
            return p.trigger == serial || p.other == serial;
        });
    }
};

inline Collider* ColliderOfObject(const btCollisionObject* object, int childIndex) {
    return PhysicsWorldState::ColliderOf(object, childIndex);
}
}  // namespace physics_detail

}  // namespace orbrace
