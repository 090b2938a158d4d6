/*
 * Ties a collider's life to the physics world and records when its shape must be rebuilt. Enabling
 * adds it to the world; disabling or destroying it takes it out if it is still registered. The
 * proxy holds the state shared with the backend.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/BulletProxies.h"

namespace orbrace {

void Collider::MarkShapeDirty() {
    shapeDirty_ = true;
    if (proxy_ && proxy_->worldWantsBuild != nullptr) {
        *proxy_->worldWantsBuild = true;
    }
}

Collider::Collider() : proxy_(std::make_unique<ColliderProxy>()) {}

Collider::~Collider() {
    // Normally gone already (OnDisable, or the scene's unload); the world must never keep a
    // collider that no longer exists.
    if (proxy_->registered) {
        if (PhysicsWorld* world = PhysicsWorld::Find()) {
            world->Remove(*this);
        }
    }
}

void Collider::SetTrigger(bool isTrigger) {
    // Setting the value it already has causes no rebuild.
    if (isTrigger_ != isTrigger) {
        isTrigger_ = isTrigger;
        MarkShapeDirty();
    }
}

void Collider::SetMaterial(PhysicMaterialRef material) {
    material_ = std::move(material);
    MarkShapeDirty();
}

const PhysicMaterial& Collider::EffectiveMaterial() const {
    return material_ ? *material_ : PhysicMaterial::Default();
}

Rigidbody* Collider::AttachedRigidbody() const {
    // Once built, the answer comes from the links in the proxy, not from the present hierarchy.
    if (proxy_->built) {
        return proxy_->attachedTo != nullptr ? proxy_->attachedTo : proxy_->triggerOwner;
    }
    // Not simulated yet: the body it will move with.
    for (const GameObject* o = &GetGameObject(); o != nullptr; o = o->Parent()) {
        // The nearest enabled body wins, starting at the collider's own object; a disabled one is
        // passed over and the search goes on upwards.
        if (Rigidbody* body = o->GetComponent<Rigidbody>(); body != nullptr && body->Enabled()) {
            return body;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) {
        world->Add(*this);
    }
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find(); world != nullptr && proxy_->registered) {
        world->Remove(*this);
    }
}

}  // namespace orbrace
