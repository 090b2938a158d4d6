#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParsedFiles.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/BulletProxies.h"
#include "platform/physics/bullet/PhysicsAccess.h"
#include "platform/physics/bullet/PhysicsWorldState.h"

namespace orbrace {

using namespace physics_detail;

namespace {
// Colliders built in one go from which the broadphase tree is rebuilt balanced.
constexpr int OPTIMIZE_AFTER_BUILDS = 16;
// Rays never reach further than this, in world units.
constexpr float MAX_RAY_DISTANCE = 1.0e5f;
}  // namespace

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<PhysicsWorldState>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : state_->colliders) {
        state_->TearDown(*c);
        PhysicsAccess::Proxy(*c).registered = false;
        PhysicsAccess::Proxy(*c).worldWantsBuild = nullptr;
    }
    for (Rigidbody* b : state_->bodies) {
        state_->DetachBody(*b);
        PhysicsAccess::Proxy(*b).registered = false;
    }
}

void PhysicsWorld::ShareBalancedTrees(ParsedFiles& files) {
    std::shared_ptr<void> kept = files.KeptAsset(BalancedTreeShapes::STORE_KEY);
    if (!kept) {
        kept =
            files.KeepAsset(BalancedTreeShapes::STORE_KEY, std::make_shared<BalancedTreeShapes>());
    }
    state_->broadphase.ShareBalancedShapes(std::static_pointer_cast<BalancedTreeShapes>(kept));
}

PhysicsWorld* PhysicsWorld::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::Add(Collider& collider) {
    ColliderProxy& cp = PhysicsAccess::Proxy(collider);
    if (cp.registered) {
        return;
    }
    if (PhysicsAccess::Serial(collider) == 0) {
        PhysicsAccess::SetSerial(collider, state_->nextSerial++);
    }
    cp.registered = true;
    cp.worldWantsBuild = &state_->wantsBuild;
    state_->colliders.push_back(&collider);
    state_->sortedOut = false;
    state_->wantsBuild = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderProxy& cp = PhysicsAccess::Proxy(collider);
    if (!cp.registered) {
        return;
    }
    state_->TearDown(collider);
    cp.registered = false;
    cp.worldWantsBuild = nullptr;
    std::erase(state_->colliders, &collider);
    state_->DropPairsOf(collider);
}

void PhysicsWorld::Add(Rigidbody& body) {
    BodyProxy& bp = PhysicsAccess::Proxy(body);
    if (bp.registered) {
        return;
    }
    // As with serials, zero means unassigned, and a body that comes back keeps its id.
    if (bp.id == 0) {
        bp.id = state_->nextBodyId++;
    }
    bp.registered = true;
    bp.childrenDirty = true;
    state_->bodies.push_back(&body);
    // Colliders already built as static, or for a body further up, may now belong to this one; the
    // flag makes SyncStructure check them all.
    state_->structureDirty = true;
}

void PhysicsWorld::Remove(Rigidbody& body) {
    BodyProxy& bp = PhysicsAccess::Proxy(body);
    if (!bp.registered) {
        return;
    }
    state_->DetachBody(body);
    // Colliders built against this body hold a pointer to it in their proxies, so they are taken
    // apart before it goes. They stay registered, and the next SyncStructure builds them again for
    // whichever body they then belong to.
    for (Collider* c : state_->colliders) {
        const ColliderProxy& cp = PhysicsAccess::Proxy(*c);
        if (cp.attachedTo == &body || cp.triggerOwner == &body) {
            state_->TearDown(*c);
        }
    }
    bp.registered = false;
    std::erase(state_->bodies, &body);
    state_->structureDirty = true;
}

void PhysicsWorld::SyncStructure() {
    PhysicsWorldState& s = *state_;
    s.NoteSceneStructure();
    if (s.structureDirty) {
        // A body came or went: colliders may now belong to another body, or to none.
        for (Collider* c : s.colliders) {
            ColliderProxy& cp = PhysicsAccess::Proxy(*c);
            Rigidbody* current = cp.attachedTo != nullptr ? cp.attachedTo : cp.triggerOwner;
            if (cp.built && current != PhysicsWorldState::FindBody(*c)) {
                s.TearDown(*c);
            }
        }
        s.structureDirty = false;
    }
    int built = 0;
    if (s.wantsBuild) {
        for (Collider* c : s.colliders) {
            if (!PhysicsAccess::Proxy(*c).built || PhysicsAccess::ShapeDirty(*c)) {
                s.TearDown(*c);
                s.Build(*c);
                ++built;
            }
        }
        // Building tears down first, which raises the flag again.
        s.wantsBuild = false;
    }
    // Bullet inserts bounds one by one into an unbalanced tree and rebalances it only a
    // little each step; once a scene's track is in, balance it at once.
    if (built >= OPTIMIZE_AFTER_BUILDS) {
        s.broadphase.optimize();
    }
    for (Rigidbody* b : s.bodies) {
        const BodyProxy& bp = PhysicsAccess::Proxy(*b);
        if (!bp.built || bp.childrenDirty || PhysicsAccess::PropertiesDirty(*b)) {
            s.BuildBody(*b);
        }
    }
}

void PhysicsWorld::SyncBeforeStep() {
    PhysicsWorldState& s = *state_;
    for (Rigidbody* b : s.bodies) {
        s.SyncBodyPose(*b);
        if (b->IsKinematic()) {
            continue;
        }
        btRigidBody& rb = *PhysicsAccess::Proxy(*b).body;
        rb.setLinearVelocity(ToBt(b->Velocity()));
        rb.setAngularVelocity(ToBt(b->AngularVelocity()));
        rb.applyCentralForce(ToBt(PhysicsAccess::TakeForce(*b)));
    }
    s.SortOutStandalone();
    // Rebuilding one (a new scale) only marks the lists stale: it stays where it stands.
    for (const PhysicsWorldState::Standing& entry : s.standing) {
        if (entry.transform->WorldStamp() != *entry.syncedStamp) {
            s.SyncStandalone(*entry.collider);
        }
    }
}

void PhysicsWorld::SyncAfterStep() {
    PhysicsWorldState& s = *state_;
    for (Rigidbody* b : s.bodies) {
        BodyProxy& bp = PhysicsAccess::Proxy(*b);
        PhysicsAccess::StoreStepResult(*b, ToGlm(bp.body->getLinearVelocity()),
                                       ToGlm(bp.body->getAngularVelocity()));
        if (b->IsKinematic()) {
            continue;
        }
        const btTransform& pose = bp.body->getWorldTransform();
        Transform& transform = b->GetTransform();
        transform.SetPosition(ToGlm(pose.getOrigin()));
        transform.SetRotation(ToGlm(pose.getRotation()));
        bp.writtenPosition = transform.Position();
        bp.writtenRotation = transform.Rotation();
    }
    // Hooks run once every body is written: one may teleport its body, never remove one.
    for (Rigidbody* b : s.bodies) {
        if (b->onStepped) {
            b->onStepped();
        }
    }
    s.SortOutStandalone();
    for (Collider* c : s.riding) {
        s.SyncStandalone(*c);
    }
}

// The order matters: structure before poses, since syncing needs built objects, and triggers last,
// since they are judged on the poses after the step.
void PhysicsWorld::FixedStep(float stepSeconds) {
    SyncStructure();
    SyncBeforeStep();
    // With zero substeps Bullet advances by exactly stepSeconds in one go, without accumulating or
    // interpolating time.
    state_->world.stepSimulation(stepSeconds, 0);
    ++stepCount_;
    SyncAfterStep();
    ReportTriggers();
}

int PhysicsWorld::RestingTreeDepth() const {
    return state_->broadphase.WalkedRestingDepth();
}

void PhysicsWorld::SetWalksBalancedRestingTree(bool on) {
    state_->broadphase.SetMirrorEnabled(on);
}

bool PhysicsWorld::WalkedRestingTreeKeepsOrder() const {
    return state_->broadphase.WalkedTreeKeepsRestingOrder();
}

void PhysicsWorld::ReportTriggers() {
    PhysicsWorldState& s = *state_;
    // Overlaps after the step: the step's own detection ran on the poses before it. Only
    // pairs with a trigger are looked at; contacts keep what the step found.
    std::vector<TriggerPair> current;
    // The dispatcher collects pairs only while this pointer is set. It must be cleared before the
    // local vector goes out of scope.
    s.dispatcher.collected = &current;
    s.world.performDiscreteCollisionDetection();
    s.dispatcher.collected = nullptr;
    // Sorting brings equal pairs together for unique, and set_difference needs both of its inputs
    // in order. The list stored from the last step was sorted the same way.
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());

    struct Event {
        Ref<Collider> trigger;
        Ref<Collider> other;
        bool enter;
    };
    std::vector<Event> events;
    std::vector<TriggerPair> exits;
    // With pairs {A, B} before and {B, C} now, A becomes an exit, C an enter, and B, still
    // overlapping, gives no event.
    std::set_difference(s.pairs.begin(), s.pairs.end(), current.begin(), current.end(),
                        std::back_inserter(exits));
    std::vector<TriggerPair> enters;
    std::set_difference(current.begin(), current.end(), s.pairs.begin(), s.pairs.end(),
                        std::back_inserter(enters));
    for (const TriggerPair& p : exits) {
        events.push_back({p.triggerCollider, p.otherCollider, false});
    }
    for (const TriggerPair& p : enters) {
        events.push_back({p.triggerCollider, p.otherCollider, true});
    }
    // Stored before any callback runs, so that a collider removed by a callback is dropped from
    // the new list and not from one about to be replaced.
    s.pairs = std::move(current);

    // Callbacks may destroy or deactivate anything; a collider that left the world since
    // the pairs were taken gets no more events.
    const auto stillThere = [](const Ref<Collider>& c) {
        // A disabled collider still exists but is no longer registered, so both conditions are
        // needed.
        return c && PhysicsAccess::Proxy(*c).registered;
    };
    const auto tell = [&](Collider& self, Collider& other, bool enter) {
        // A snapshot of the components, as a callback may add or destroy some while the loop runs.
        // Each is checked again just before its call.
        std::vector<Ref<Component>> targets;
        const auto gather = [&targets](const GameObject& object) {
            for (const auto& component : object.Components()) {
                targets.emplace_back(component.get());
            }
        };
        gather(self.GetGameObject());
        // Without the comparison of objects, a collider sitting on its body's own object would
        // have its components told twice.
        if (Rigidbody* body = self.AttachedRigidbody();
            body != nullptr && &body->GetGameObject() != &self.GetGameObject()) {
            gather(body->GetGameObject());
        }
        Ref<Collider> otherRef(other);
        for (const Ref<Component>& target : targets) {
            if (!target || !target->IsActiveAndEnabled() || !otherRef) {
                continue;
            }
            if (enter) {
                target->OnTriggerEnter(*otherRef);
            } else {
                target->OnTriggerExit(*otherRef);
            }
        }
    };
    for (const Event& e : events) {
        if (!stillThere(e.trigger) || !stillThere(e.other)) {
            continue;
        }
        tell(*e.trigger, *e.other, e.enter);
        // The first side's callbacks may have removed either collider, in which case the second
        // side hears nothing.
        if (!stillThere(e.trigger) || !stillThere(e.other)) {
            continue;
        }
        tell(*e.other, *e.trigger, e.enter);
    }
}

void PhysicsWorld::SceneUnloading(Scene& scene) {
    // The scene's objects leave without exit events; taking them out here spares the
    // world one removal per component while the scene is torn down. One pass over each
    // list: removing them one by one would cost the square of their number.
    PhysicsWorldState& s = *state_;
    const auto inScene = [&scene](const Component& c) {
        return &c.GetGameObject().GetScene() == &scene;
    };
    for (Collider* c : s.colliders) {
        if (inScene(*c)) {
            s.TearDown(*c);
            PhysicsAccess::Proxy(*c).registered = false;
            PhysicsAccess::Proxy(*c).worldWantsBuild = nullptr;
        }
    }
    std::erase_if(s.colliders, [](Collider* c) { return !PhysicsAccess::Proxy(*c).registered; });
    // Pairs only ever name registered colliders, so those just taken out are still there.
    std::erase_if(s.pairs, [](const TriggerPair& p) {
        return !PhysicsAccess::Proxy(*p.triggerCollider).registered ||
               !PhysicsAccess::Proxy(*p.otherCollider).registered;
    });
    bool bodyRemoved = false;
    for (Rigidbody* b : s.bodies) {
        if (inScene(*b)) {
            s.DetachBody(*b);
            PhysicsAccess::Proxy(*b).registered = false;
            bodyRemoved = true;
        }
    }
    if (!bodyRemoved) {
        return;
    }
    std::erase_if(s.bodies, [](Rigidbody* b) { return !PhysicsAccess::Proxy(*b).registered; });
    if (s.bodies.empty() && s.colliders.empty()) {
        // Bullet's broadphase keeps the shape of what it held, and with it the order it meets
        // pairs in: an empty world starts afresh, so that a scene loaded again runs as it did
        // in a fresh process (a replay watched in the game is the recorded race).
        state_ = std::make_unique<PhysicsWorldState>();
        return;
    }
    // A collider left in the world cannot move with a body of the scene (an object and its
    // ancestors share a scene), but what it was built against is gone: rebuild.
    for (Collider* c : s.colliders) {
        const ColliderProxy& cp = PhysicsAccess::Proxy(*c);
        Rigidbody* owner = cp.attachedTo != nullptr ? cp.attachedTo : cp.triggerOwner;
        if (owner != nullptr && !PhysicsAccess::Proxy(*owner).registered) {
            s.TearDown(*c);
        }
    }
    s.structureDirty = true;
}

// Unlike SyncBeforeStep this passes no velocities or forces, so querying does not use up a pending
// force. Carried triggers are synced here too, as no step follows to move them.
void PhysicsWorld::SyncForQuery() {
    // A query between steps sees objects where their Transforms are now.
    SyncStructure();
    PhysicsWorldState& s = *state_;
    for (Rigidbody* b : s.bodies) {
        s.SyncBodyPose(*b);
    }
    for (Collider* c : s.colliders) {
        if (PhysicsAccess::Proxy(*c).object) {
            s.SyncStandalone(*c);
        }
    }
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   bool includeTriggers) {
    SyncForQuery();
    PhysicsWorldState& s = *state_;
    struct Collector final : btCollisionWorld::ContactResultCallback {
        std::vector<Collider*> found;
        btScalar addSingleResult(btManifoldPoint& /*point*/, const btCollisionObjectWrapper* wrap0,
                                 int /*part0*/, int index0, const btCollisionObjectWrapper* wrap1,
                                 int /*part1*/, int index1) override {
            // The query sphere is one of the two; the other is what it touches.
            const auto* tag0 =
                static_cast<const ObjectTag*>(wrap0->getCollisionObject()->getUserPointer());
            // The probe is never given a user pointer, so a null tag identifies it whichever side
            // Bullet puts it on.
            const bool firstIsQuery = tag0 == nullptr;
            const btCollisionObject* hit =
                firstIsQuery ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
            if (Collider* c = PhysicsWorldState::ColliderOf(hit, firstIsQuery ? index1 : index0)) {
                // Bullet calls this once per contact point, so one collider can be found several
                // times.
                found.push_back(c);
            }
            return 0.0f;
        }
    };
    btSphereShape sphere(std::max(radius, 0.0f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Collector collector;
    s.world.contactTest(&probe, collector);

    std::vector<Collider*>& found = collector.found;
    std::erase_if(found,
                  [includeTriggers](Collider* c) { return !includeTriggers && c->IsTrigger(); });
    // Serials differ between colliders, so sorting by them also places duplicates next to each
    // other for unique.
    std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) {
        return PhysicsAccess::Serial(*a) < PhysicsAccess::Serial(*b);
    });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, bool includeTriggers) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is rejected along with zero and negative values.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    SyncForQuery();
    PhysicsWorldState& s = *state_;
    struct Nearest final : btCollisionWorld::ClosestRayResultCallback {
        Nearest(const btVector3& from, const btVector3& to, bool triggers)
            : ClosestRayResultCallback(from, to), includeTriggers(triggers) {}
        bool includeTriggers;
        int childIndex = -1;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // Triggers are filtered before they are tested, since a nearer trigger recorded as the
            // closest hit would hide the solid collider behind it.
            return (includeTriggers || object->hasContactResponse()) &&
                   ClosestRayResultCallback::needsCollision(proxy);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                                 bool normalInWorldSpace) override {
            const btScalar fraction =
                ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
            // The base callback keeps no shape index, so it is saved here with each nearer hit.
            // Shapes without parts supply no shape info and give -1.
            childIndex =
                result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
            return fraction;
        }
    };
    const glm::vec3 unit = direction / length;
    // The default distance is infinite and would give an unusable end point, so the ray is capped.
    const float reach = std::min(maxDistance, MAX_RAY_DISTANCE);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * reach);
    Nearest nearest(from, to, includeTriggers);
    s.world.rayTest(from, to, nearest);
    if (!nearest.hasHit()) {
        return std::nullopt;
    }
    const auto* tag = static_cast<const ObjectTag*>(nearest.m_collisionObject->getUserPointer());
    // A standalone mesh reports its triangle, not a compound child.
    const int child = tag != nullptr && tag->body != nullptr ? nearest.childIndex : -1;
    RaycastHit hit;
    hit.collider = PhysicsWorldState::ColliderOf(nearest.m_collisionObject, child);
    if (hit.collider == nullptr) {
        return std::nullopt;
    }
    hit.point = ToGlm(nearest.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(nearest.m_hitNormalWorld));
    // The fraction runs along the capped ray: 0.25 of a reach of 50 is 12.5 units.
    hit.distance = nearest.m_closestHitFraction * reach;
    return hit;
}

}  // namespace orbrace
