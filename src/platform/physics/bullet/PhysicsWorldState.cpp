// Building, moving and tearing down the Bullet objects of colliders and bodies, and finding the
// collider behind a Bullet object.

#include "platform/physics/bullet/PhysicsWorldState.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/BulletProxies.h"
#include "platform/physics/bullet/PhysicsAccess.h"
#include "platform/physics/bullet/ShapeBuilder.h"

namespace orbrace::physics_detail {

namespace {

// Bullet damping d shrinks the speed by (1 - d)^dt each step; this matches the per-step
// factor 1 / (1 + drag * dt) of the drag model.
float DampingFor(float drag) {
    const float dt = Time::FIXED_DELTA_TIME;
    const float perStep = 1.0f / (1.0f + drag * dt);
    // Solving (1 - d)^dt = perStep for d gives 1 - perStep^(1 / dt). With a step of 0.02 s, for
    // example, a drag of 1 gives perStep = 0.9804 and a damping of about 0.63; a drag of 0 gives
    // 0.
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

btVector3 InertiaOf(const std::vector<Collider*>& children, const btCompoundShape& compound,
                    float mass) {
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
        // A share of 2 at offset (3, 0, 0) adds (0, 18, 18): nothing about the x axis it lies on,
        // and 2 * 3² about the other two.
        const btVector3 d = compound.getChildTransform(i).getOrigin();
        total +=
            local + share * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                      d.x() * d.x() + d.y() * d.y());
    }
    return total;
}

}  // namespace

// Raises structureDirty when the active scene, its structure version or the persistent scene's
// version differs from what was last seen. The scene id is compared too, because two scenes can
// have equal version numbers. The flag is only raised here, so it stays up until the code that
// acts on it lowers it.
void PhysicsWorldState::NoteSceneStructure() {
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

btDefaultCollisionConstructionInfo PhysicsWorldState::PoolSizes() {
    constexpr int POOL_SIZE = 512;
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = POOL_SIZE;
    info.m_defaultMaxCollisionAlgorithmPoolSize = POOL_SIZE;
    return info;
}

PhysicsWorldState::PhysicsWorldState() {
    world.setGravity(btVector3(0.0f, PhysicsWorld::GRAVITY, 0.0f));
    // Bullet then refreshes bounds each step for active objects only. Static colliders are put to
    // sleep in Build, so whatever moves one must call updateSingleAabb itself.
    world.setForceUpdateAllAabbs(false);
    dispatcher.setNearCallback(&WorldDispatcher::NearCallback);
    world.getPairCache()->setOverlapFilterCallback(&filter);
}

// Walks up from the collider's own object, so the nearest registered body wins. A body that is not
// registered is passed over and the search goes on to its ancestors.
Rigidbody* PhysicsWorldState::FindBody(const Collider& collider) {
    for (const GameObject* o = &collider.GetGameObject(); o != nullptr; o = o->Parent()) {
        if (Rigidbody* body = o->GetComponent<Rigidbody>();
            body != nullptr && PhysicsAccess::Proxy(*body).registered) {
            return body;
        }
    }
    return nullptr;
}

void PhysicsWorldState::DetachBody(Rigidbody& body) {
    BodyProxy& bp = PhysicsAccess::Proxy(body);
    if (bp.built) {
        // The body leaves the world before it is freed, and is freed before the motion state and
        // compound it points to. The child shapes belong to their colliders and survive, and each
        // collider's attachedTo stays set, so BuildBody can gather them again.
        world.removeRigidBody(bp.body.get());
        bp.body.reset();
        bp.motionState.reset();
        bp.compound.reset();
        bp.children.clear();
        bp.built = false;
    }
    // Set even when nothing was built, so that a body whose colliders changed before its first
    // build is still marked.
    bp.childrenDirty = true;
}

void PhysicsWorldState::TearDown(Collider& collider) {
    ColliderProxy& cp = PhysicsAccess::Proxy(collider);
    sortedOut = false;
    wantsBuild = true;
    if (cp.object) {
        // The world and the collision object hold plain pointers, so the order is fixed: out of
        // the world, then the object, then the shape, and last the mesh that a triangle shape may
        // still refer to.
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

// Makes the Bullet shape of a collider and, unless it is a solid part of a body, a collision
// object for it. Expects a collider with nothing built, as TearDown leaves it: an object already
// in the world would be replaced here without being removed first.
void PhysicsWorldState::Build(Collider& collider) {
    ColliderProxy& cp = PhysicsAccess::Proxy(collider);
    sortedOut = false;
    Rigidbody* owner = FindBody(collider);
    const ColliderShape description = collider.Shape();
    const Pose pose = WorldPoseOf(collider.GetTransform());
    const Placement placement = PlacementOf(pose, description.center);
    bullet::BuildShape(description, placement.scale, owner != nullptr || collider.IsTrigger(), cp);
    cp.shape->setUserPointer(&collider);
    cp.builtScale = placement.scale;
    cp.syncedPose = {pose.position, pose.rotation, pose.scale};
    cp.syncedStamp = collider.GetTransform().WorldStamp();
    cp.built = true;
    PhysicsAccess::ClearShapeDirty(collider);
    // A solid collider under a body gets no object of its own. Detaching the body marks its
    // children dirty, and BuildBody then picks the shape up through attachedTo, so colliders have
    // to be built before their body.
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
    // Bullet keeps this address, so the tag lives in the proxy, which has to outlast the object.
    cp.object->setUserPointer(&cp.tag);
    const PhysicMaterial& material = collider.EffectiveMaterial();
    cp.object->setFriction(material.Friction());
    cp.object->setRestitution(material.Bounciness());
    int flags = collider.IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (owner != nullptr) {
        // A trigger riding on a body: it moves, so it must meet static colliders too.
        cp.object->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        cp.object->setActivationState(DISABLE_DEACTIVATION);
        // Sharing the body's index is what ties the trigger to its owner on the Bullet side.
        cp.object->setUserIndex(PhysicsAccess::Proxy(*owner).id);
        world.addCollisionObject(cp.object.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
    } else {
        cp.object->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        // Asleep, Bullet leaves its bounds alone each step; they are updated when the
        // Transform moves it.
        cp.object->setActivationState(ISLAND_SLEEPING);
        cp.object->setUserIndex(NO_BODY);
        world.addCollisionObject(cp.object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
}

// Splits the colliders that have their own object into those standing alone and those riding on a
// body. Solid parts of a body have no object and land in neither list. The result is kept until
// Build or TearDown clears sortedOut; the stored syncedStamp pointers reach into the proxies, so a
// later sync is seen without sorting again.
void PhysicsWorldState::SortOutStandalone() {
    if (sortedOut) {
        return;
    }
    standing.clear();
    riding.clear();
    for (Collider* c : colliders) {
        const ColliderProxy& cp = PhysicsAccess::Proxy(*c);
        if (cp.object && cp.triggerOwner == nullptr) {
            standing.push_back({c, &c->GetTransform(), &cp.syncedStamp});
        } else if (cp.object) {
            riding.push_back(c);
        }
    }
    sortedOut = true;
}

// Brings a built standalone collider to its Transform's pose, with the cheapest test first: an
// unchanged stamp ends it at once, and an equal pose ends it before any Bullet call.
void PhysicsWorldState::SyncStandalone(Collider& collider) {
    ColliderProxy& cp = PhysicsAccess::Proxy(collider);
    const uint64_t stamp = collider.GetTransform().WorldStamp();
    if (stamp == cp.syncedStamp) {
        return;
    }
    const Pose pose = WorldPoseOf(collider.GetTransform());
    if (pose.position == cp.syncedPose.position && pose.rotation == cp.syncedPose.rotation &&
        pose.scale == cp.syncedPose.scale) {
        // The stamp can change while the pose comes out the same; taking it over spares composing
        // the pose again next time.
        cp.syncedStamp = stamp;
        return;
    }
    const Placement placement = PlacementOf(pose, collider.Shape().center);
    // The scale is baked into the built shape, so a new one needs a rebuild. Build records the new
    // pose and stamp itself, hence the return.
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

void PhysicsWorldState::BuildBody(Rigidbody& body) {
    // Makes the call valid on a body that is already built: the old Bullet body is out of the
    // world before its replacement is made.
    DetachBody(body);
    BodyProxy& bp = PhysicsAccess::Proxy(body);
    const Transform& transform = body.GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::quat rotation = transform.Rotation();
    const btTransform bodyPose = bullet::ToBt(position, rotation);
    // Child transforms are relative to the body: with no rotation, a body at x = 10 and a collider
    // at x = 12 give a child at x = 2.
    const btTransform inverse = bodyPose.inverse();

    bp.compound = std::make_unique<btCompoundShape>(false);
    float innerRadius = 0.0f;
    for (Collider* c : colliders) {
        if (PhysicsAccess::Proxy(*c).attachedTo != &body) {
            continue;
        }
        const ColliderShape description = c->Shape();
        const Placement placement = PlacementOf(WorldPoseOf(c->GetTransform()), description.center);
        bp.compound->addChildShape(inverse * ToBt(placement), PhysicsAccess::Proxy(*c).shape.get());
        // Must stay in step with addChildShape, because ColliderOf uses Bullet's child index as an
        // index into this list.
        bp.children.push_back(c);
        const float r = bullet::InnerRadius(description, placement.scale);
        // The first child sets the radius and later ones can only lower it; taking the minimum
        // from the start would leave it at 0.
        innerRadius = bp.children.size() == 1 ? r : std::min(innerRadius, r);
    }

    // A lone collider centred on the body is used as it is: the backend sweeps only
    // convex shapes for continuous collision, and a compound is not one.
    btCollisionShape* shape = bp.compound.get();
    if (bp.children.size() == 1 && &bp.children.front()->GetGameObject() == &body.GetGameObject() &&
        bp.children.front()->Shape().center == glm::vec3(0.0f)) {
        shape = PhysicsAccess::Proxy(*bp.children.front()).shape.get();
    }

    const bool kinematic = body.IsKinematic();
    // Bullet takes a mass of 0 to mean an immovable body, so a dynamic body gets a tiny positive
    // mass at the least.
    const float mass = kinematic ? 0.0f : std::max(body.Mass(), 1e-7f);
    const btVector3 inertia =
        kinematic ? btVector3(0.0f, 0.0f, 0.0f) : InertiaOf(bp.children, *bp.compound, mass);
    // Bullet reads a kinematic body's pose from its motion state each step. A dynamic body has
    // none, and its pose is set on the body directly.
    if (kinematic) {
        bp.motionState = std::make_unique<btDefaultMotionState>(bodyPose);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, bp.motionState.get(), shape, inertia);
    info.m_startWorldTransform = bodyPose;
    const PhysicMaterial& material =
        bp.children.empty() ? PhysicMaterial::Default() : bp.children.front()->EffectiveMaterial();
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
        // With an inner radius of 0.5, a move of more than 0.25 in one step is swept with a sphere
        // of radius 0.25.
        bp.body->setCcdSweptSphereRadius(0.5f * innerRadius);
    }
    if (!body.UseGravity()) {
        bp.body->setFlags(bp.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        bp.body->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    bp.body->setLinearVelocity(ToBt(body.Velocity()));
    bp.body->setAngularVelocity(ToBt(body.AngularVelocity()));
    // The kinematic and gravity flags have to be set by now: on adding a body, Bullet reads them
    // to choose its collision group and to decide whether to give it the world's gravity.
    world.addRigidBody(bp.body.get());
    // Recording the pose just built from keeps SyncBodyPose from taking it for a teleport.
    bp.writtenPosition = position;
    bp.writtenRotation = rotation;
    bp.built = true;
    bp.childrenDirty = false;
    PhysicsAccess::ClearPropertiesDirty(body);
}

void PhysicsWorldState::SyncBodyPose(Rigidbody& body) {
    BodyProxy& bp = PhysicsAccess::Proxy(body);
    const Transform& transform = body.GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::quat rotation = transform.Rotation();
    // Exact comparison is meant: the written pose is a copy of what the Transform held, so any
    // difference means it was set from outside. The body must be built, as it is used below
    // without a check.
    if (position == bp.writtenPosition && rotation == bp.writtenRotation) {
        return;
    }
    const btTransform pose = bullet::ToBt(position, rotation);
    // For a kinematic body only the motion state and world transform move. Its interpolation
    // transform stays at the old pose, since Bullet works out the body's velocity from the
    // distance between the two.
    if (bp.motionState) {
        bp.motionState->setWorldTransform(pose);
    } else {
        bp.body->setInterpolationWorldTransform(pose);
    }
    bp.body->setWorldTransform(pose);
    // Refreshes the bounds at once, so that they match the new pose before the next step.
    world.updateSingleAabb(bp.body.get());
    bp.writtenPosition = position;
    bp.writtenRotation = rotation;
}

// Finds the collider behind a Bullet object, or null when the object has no tag or its body has no
// colliders. For a body, the child index picks the collider.
Collider* PhysicsWorldState::ColliderOf(const btCollisionObject* object, int childIndex) {
    const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (tag == nullptr) {
        return nullptr;
    }
    if (tag->collider != nullptr) {
        return tag->collider;
    }
    const std::vector<Collider*>& children = PhysicsAccess::Proxy(*tag->body).children;
    if (children.empty()) {
        return nullptr;
    }
    // A lone collider's shape is used without the compound, so no child index may come with it; -1
    // or any index out of range falls back to the first child.
    const bool valid = childIndex >= 0 && static_cast<size_t>(childIndex) < children.size();
    return children[valid ? static_cast<size_t>(childIndex) : 0];
}

void PhysicsWorldState::DropPairsOf(const Collider& collider) {
    const uint64_t serial = PhysicsAccess::Serial(collider);
    // A pair goes whichever side the collider is on, trigger or other, so none is left naming its
    // serial.
    std::erase_if(
        pairs, [serial](const TriggerPair& p) { return p.trigger == serial || p.other == serial; });
}

}  // namespace orbrace::physics_detail
