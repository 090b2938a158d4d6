#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/SceneReader.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicMaterial.h"

namespace orbrace {

class Rigidbody;
struct ColliderProxy;
namespace physics_detail {
class PhysicsAccess;
}  // namespace physics_detail

// Base of the physics shapes. A collider with a Rigidbody on its object or an ancestor
// moves with that body; one without is static and follows its Transform (read before each
// physics step). A trigger collider takes part in no contact: it reports OnTriggerEnter /
// OnTriggerExit to its own object's components and to those of the collider it overlaps.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool isTrigger);
    // The material set on the collider, or nullptr for the default one.
    const PhysicMaterialRef& Material() const { return material_; }
    void SetMaterial(PhysicMaterialRef material);
    const PhysicMaterial& EffectiveMaterial() const;

    // The enabled Rigidbody this collider moves with, or nullptr when it is static.
    Rigidbody* AttachedRigidbody() const;

    // What to build; the object's scale is applied by the backend.
    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    template <class T>
    static void ReflectCollider(T& t) {
        t.Field("isTrigger", &Collider::isTrigger_);
        t.Field("material", &Collider::material_);
    }

protected:
    // Each number of a shape's size and centre in a scene file, either way: larger shapes
    // break the physics broadphase.
    static constexpr float MAX_SIZE = SceneReader::MAX_COORDINATE;

    // Shape parameters changed: the backend rebuilds the shape before the next step.
    void MarkShapeDirty();

private:
    // The physics world reaches the Bullet side through this, and nothing else does.
    friend class physics_detail::PhysicsAccess;

    ColliderProxy& Proxy() { return *proxy_; }
    // Creation order, given the first time the collider joins a world: the order in
    // which overlap results and trigger events are reported.
    uint64_t Serial() const { return serial_; }
    void SetSerial(uint64_t serial) { serial_ = serial; }
    bool ShapeDirty() const { return shapeDirty_; }
    void ClearShapeDirty() { shapeDirty_ = false; }

    bool isTrigger_ = false;
    PhysicMaterialRef material_;
    bool shapeDirty_ = true;
    uint64_t serial_ = 0;
    std::unique_ptr<ColliderProxy> proxy_;
};

}  // namespace orbrace
