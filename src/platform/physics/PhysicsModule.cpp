/*
 * Hooks physics into an engine: one function registers the component types by name, the other
 * creates the PhysicsWorld and hands it over as a system.
 */
#include "platform/physics/PhysicsModule.h"

#include <memory>
#include <utility>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/ParsedFiles.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace orbrace {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<MeshCollider>("MeshCollider");
}

// The simulation needs no device, so headless runs get the real world too.
Status InstallPhysics(Engine& engine) {
    auto world = std::make_unique<PhysicsWorld>();
    // Null skips sharing; otherwise the first world to use the store creates its
    // BalancedTreeShapes entry and later ones reuse it.
    if (ParsedFiles* files = engine.GetAssets().SharedParsedFiles()) {
        world->ShareBalancedTrees(*files);
    }
    // Ownership moves here, leaving `world` null, so set it up before this; PhysicsWorld::Find
    // later fetches it by type.
    engine.AddSystem(std::move(world));
    return {};
}

}  // namespace orbrace
