#pragma once

#include <memory>
#include <string>

#include "platform/core/Assets.h"
#include "platform/core/FieldCodec.h"

namespace orbrace {

// Surface response of a collider. Two touching surfaces combine by multiplication (the
// physics backend's rule): a bouncy ball on a dead floor does not bounce.
class PhysicMaterial {
public:
    PhysicMaterial() = default;
    PhysicMaterial(float friction, float bounciness, std::string name = "")
        : friction_(friction), bounciness_(bounciness), name_(std::move(name)) {}

    // Coulomb friction coefficient, 0 = ice.
    float Friction() const { return friction_; }
    void SetFriction(float friction) { friction_ = friction; }
    // Restitution in [0, 1]: the share of the normal speed kept after a bounce.
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness) { bounciness_ = bounciness; }
    const std::string& Name() const { return name_; }

    // The material of colliders that name none.
    static const PhysicMaterial& Default();

private:
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    std::string name_;
};

using PhysicMaterialRef = std::shared_ptr<PhysicMaterial>;

// Physic materials by name (assets/physics/NAME.json): {"friction": 0.4, "bounciness": 0.2}
template <>
struct AssetLoader<PhysicMaterial> {
    static Result<std::shared_ptr<PhysicMaterial>> Load(Assets& assets, const std::string& name);
};

// A material field is an asset name, an inline object {"friction": .., "bounciness": ..},
// or null for the default material.
template <>
struct FieldCodec<PhysicMaterialRef> {
    static bool Read(const nlohmann::json& j, PhysicMaterialRef& out, ReadContext& ctx);
    static bool Write(const PhysicMaterialRef& value, nlohmann::json& out, WriteContext& ctx);
};

}  // namespace orbrace
